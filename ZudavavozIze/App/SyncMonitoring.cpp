#include "ZudavavozIze/App/SyncMonitoring.h"

#include "DictationCore/Concurrency/Spawn.h"
#include "DictationCore/Settings/SettingKeys.h"
#include "DictationData/Sync/CloudKitAccountReader.h"
#include "Platform/Cloud/CloudAccountService.h"
#include "Platform/Cloud/MirroringEventCenter.h"
#include "ZudavavozIze/Settings/AppSettings.h"

namespace quillotte {

std::shared_ptr<SyncMonitoring> SyncMonitoring::make(Dependencies dependencies) {
    return std::shared_ptr<SyncMonitoring>(new SyncMonitoring(dependencies));
}

SyncMonitoring::SyncMonitoring(Dependencies dependencies) : d_(dependencies) {}

void SyncMonitoring::start(SyncDecision decision) {
    if (activity_) return;
    syncDecision.set(std::move(decision));
    const double stored = d_.settings.store().value(SettingKeys::lastSyncedAt);
    const std::optional<Date> lastSuccess = stored > 0 ? std::optional<Date>(Date{stored}) : std::nullopt;
    AppSettings* settings = &d_.settings;
    activity_ = std::make_shared<SyncActivityMonitor>(d_.main, lastSuccess, [settings](Date date) {
        settings->store().setValue(date.secondsSinceReferenceDate, SettingKeys::lastSyncedAt);
    });
    activity_->start(platform::MirroringEventCenter::standard());
    if (!accountReader_)
        accountReader_ =
            std::make_shared<CloudKitAccountReader>(std::make_shared<platform::UnavailableCloudAccountService>());
    recheckCloudAccount();
}

void SyncMonitoring::recheckCloudAccount() {
    // Only a store that syncs has an account to ask about; on this desktop
    // the gate keeps sync off, so the status stays "not checked".
    const auto& decision = syncDecision.get();
    if (!decision || !decision->isEnabled || !accountReader_) return;
    spawnDetached(d_.main, accountCheck(weak_from_this(), accountReader_, decision->containerIdentifier));
}

Task<void> SyncMonitoring::accountCheck(std::weak_ptr<SyncMonitoring> weak, std::shared_ptr<CloudAccountReading> reader,
                                        std::string container) {
    CloudAccountStatus status = co_await reader->accountStatus(std::move(container));
    if (auto self = weak.lock()) self->cloudAccount.set(status);
}

} // namespace quillotte
