/*
 * Ties the store's sync decision, the activity monitor and the cloud account check together.
 * takeDecision must come before start, because it makes the monitor that start attaches to the
 * mirroring events. Account checks run as detached tasks and publish their answer through
 * cloudAccount.
 */
#include "ZudavavozIze/App/SyncMonitoring.h"

#include "DictationCore/Concurrency/Spawn.h"
#include "DictationCore/Settings/SettingKeys.h"
#include "DictationData/Model/SchemaRules.h"
#include "DictationData/Sync/CloudKitAccountReader.h"
#include "Platform/Cloud/CloudAccountService.h"
#include "Platform/Cloud/MirroringEventCenter.h"
#include "ZudavavozIze/Settings/AppSettings.h"

namespace quillotte {

std::shared_ptr<SyncMonitoring> SyncMonitoring::make(Dependencies dependencies) {
    return std::shared_ptr<SyncMonitoring>(new SyncMonitoring(dependencies));
}

// The reader is moved out of d_, which is declared first and so already built; from here on only
// accountReader_ may be used.
SyncMonitoring::SyncMonitoring(Dependencies dependencies)
    : d_(dependencies), accountReader_(std::move(d_.accountReader)) {}

void SyncMonitoring::takeDecision(std::optional<SyncDecision> decision) {
    // A call without a decision leaves an earlier one in place, and still goes on to make the
    // monitor.
    if (decision) syncDecision.set(std::move(decision));
    if (activity_) return;
    const double stored = d_.settings.store().value(SettingKeys::lastSyncedAt);
    // Kept as seconds since 1970.
    const std::optional<Date> lastSuccess =
        stored > 0 ? std::optional<Date>(Date::fromUnixSeconds(stored)) : std::nullopt;
    AppSettings* settings = &d_.settings;
    // Captures the settings and not this object, so saving a date does not depend on the object's
    // lifetime.
    activity_ = std::make_shared<SyncActivityMonitor>(d_.main, lastSuccess, [settings](Date date) {
        settings->store().setValue(date.unixSeconds(), SettingKeys::lastSyncedAt);
    });
}

void SyncMonitoring::start() {
    // Without a monitor this returns before started_ is set, so a start that came too early can be
    // repeated after takeDecision.
    if (started_ || !activity_) return;
    started_ = true;
    activity_->start(platform::MirroringEventCenter::standard());
    if (!accountReader_)
        accountReader_ =
            std::make_shared<CloudKitAccountReader>(std::make_shared<platform::UnavailableCloudAccountService>());
    recheckCloudAccount();
}

void SyncMonitoring::recheckCloudAccount() {
    const auto& decision = syncDecision.get();
    if (!decision || !accountReader_) return;
    if (decision->reason == SyncBlockReason::entitlementMissing ||
        decision->reason == SyncBlockReason::containerNotEntitled)
        return;
    std::string container = decision->containerIdentifier.empty()
                                ? std::string(SchemaRules::cloudKitContainerIdentifier)
                                : decision->containerIdentifier;
    spawnDetached(d_.main, accountCheck(weak_from_this(), accountReader_, std::move(container)));
}

Task<void> SyncMonitoring::accountCheck(std::weak_ptr<SyncMonitoring> weak, std::shared_ptr<CloudAccountReading> reader,
                                        std::string container) {
    // The coroutine's own parameter keeps the reader alive during the wait. The monitoring object
    // is locked only afterwards, and an answer that arrives after its end is dropped.
    CloudAccountStatus status = co_await reader->accountStatus(std::move(container));
    if (auto self = weak.lock()) self->cloudAccount.set(status);
}

} // namespace quillotte
