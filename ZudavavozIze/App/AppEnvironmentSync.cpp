/*
 * Follows the sync activity of the store and publishes the state of the cloud account. The start
 * builds one monitor from the stored time of the last success, then runs the first account check;
 * later checks reuse the same reader. A check's answer comes back through a coroutine and lands in
 * cloudAccount.
 */
#include "ZudavavozIze/App/AppEnvironment.h"

#include "DictationCore/Concurrency/Spawn.h"
#include "DictationCore/Settings/SettingKeys.h"
#include "DictationData/Sync/CloudKitAccountReader.h"
#include "Platform/Cloud/CloudAccountService.h"
#include "Platform/Cloud/MirroringEventCenter.h"
#include "ZudavavozIze/Settings/AppSettings.h"

namespace quillotte {

void AppEnvironment::startSyncMonitoring() {
    if (syncActivity_) return;
    const double stored = settings_.store().value(SettingKeys::lastSyncedAt);
    // A stored 0 or less counts as no earlier success, so the monitor begins without a date.
    const std::optional<Date> lastSuccess = stored > 0 ? std::optional<Date>(Date{stored}) : std::nullopt;
    // The callback keeps this bare address, so settings_ has to outlive every call of it.
    AppSettings* settings = &settings_;
    syncActivity_ = std::make_shared<SyncActivityMonitor>(*services_.main, lastSuccess, [settings](Date date) {
        settings->store().setValue(date.secondsSinceReferenceDate, SettingKeys::lastSyncedAt);
    });
    syncActivity_->start(platform::MirroringEventCenter::standard());
    if (!cloudAccountReader_)
        cloudAccountReader_ =
            std::make_shared<CloudKitAccountReader>(std::make_shared<platform::UnavailableCloudAccountService>());
    recheckCloudAccount();
}

void AppEnvironment::recheckCloudAccount() {
    // Only a store that syncs has an account to ask about; on this desktop
    // the gate keeps sync off, so the status stays "not checked".
    const auto& decision = syncDecision.get();
    if (!decision || !decision->isEnabled || !cloudAccountReader_) return;
    // Only a weak reference goes along: a slow answer doesn't keep the environment alive, and one
    // that comes after its end is dropped.
    spawnDetached(*services_.main, cloudAccountCheck(weak_from_this(), cloudAccountReader_,
                                                     decision->containerIdentifier));
}

Task<void> AppEnvironment::cloudAccountCheck(Weak weak, std::shared_ptr<CloudAccountReading> reader,
                                             std::string container) {
    CloudAccountStatus status = co_await reader->accountStatus(std::move(container));
    if (auto self = weak.lock()) self->cloudAccount.set(status);
}

} // namespace quillotte
