/*
 * Exercises SyncMonitoring with a fake account service, settings held in memory and a manual
 * scheduler. A test hands over a sync decision, starts the monitoring and runs the scheduler; the
 * decision settles whether the account service is asked and about which container. The other half
 * is the time of the last successful sync, which is read from the settings at the start and
 * written back when a mirroring event reports success.
 */
#include "ZudavavozIze/App/SyncMonitoring.h"

#include "DictationCore/Settings/InMemorySettingsStorage.h"
#include "DictationCore/Settings/SettingKeys.h"
#include "DictationCore/Settings/SettingsStore.h"
#include "DictationData/Sync/CloudKitAccountReader.h"
#include "Platform/Cloud/CloudAccountService.h"
#include "Platform/Cloud/MirroringEventCenter.h"
#include "Platform/Log/ScopedLogCapture.h"
#include "TestSupport/Concurrency/ManualScheduler.h"
#include "ZudavavozIze/Settings/AppSettings.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

// The initialisers run in the order of declaration and use the members above them: settings needs
// storage, and sync needs the scheduler, the settings and the service. Moving sync up would hand
// it members that are not built yet.
struct SyncHarness {
    platform::ScopedLogCapture logs;
    ManualScheduler scheduler;
    std::shared_ptr<InMemorySettingsStorage> storage = std::make_shared<InMemorySettingsStorage>();
    AppSettings settings{SettingsStore(storage)};
    std::shared_ptr<platform::FakeCloudAccountService> service = std::make_shared<platform::FakeCloudAccountService>();
    std::shared_ptr<SyncMonitoring> sync =
        SyncMonitoring::make({scheduler.main(), settings, std::make_shared<CloudKitAccountReader>(service)});
};

// Only a process that cannot reach the container skips the question; a
// switched-off sync, another store's owner or a refused store still asks,
// and a decision without a container asks about the app's own.
TEST(SyncMonitoring, TheAccountIsAskedUnlessTheContainerIsOutOfReach) {
    struct Row {
        const char* name;
        SyncDecision decision;
        std::vector<std::string> asked;
        CloudAccountStatus account;
    };
    const std::string own = "iCloud.com.zop.quillotte";
    // The enabled row names a container other than the app's own, to show that the decision's
    // container is the one asked about. noContainerNamed gives an empty name and falls back to the
    // app's own. The last two rows expect no question at all, and the status stays notChecked.
    const Row rows[] = {
        {"enabled", SyncDecision::enabled("iCloud.other"), {"iCloud.other"}, CloudAccountStatus::available},
        {"switchedOff", SyncDecision::blocked(SyncBlockReason::switchedOff, own), {own}, CloudAccountStatus::available},
        {"notLeader", SyncDecision::blocked(SyncBlockReason::notLeader, own), {own}, CloudAccountStatus::available},
        {"storeRefusedSync",
         SyncDecision::blocked(SyncBlockReason::storeRefusedSync, own),
         {own},
         CloudAccountStatus::available},
        {"noContainerNamed",
         SyncDecision::blocked(SyncBlockReason::switchedOff, ""),
         {own},
         CloudAccountStatus::available},
        {"entitlementMissing",
         SyncDecision::blocked(SyncBlockReason::entitlementMissing, own),
         {},
         CloudAccountStatus::notChecked},
        {"containerNotEntitled",
         SyncDecision::blocked(SyncBlockReason::containerNotEntitled, own),
         {},
         CloudAccountStatus::notChecked},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SyncHarness h;
        // The decision goes in before start(), which acts on it.
        h.sync->takeDecision(row.decision);
        h.sync->start();
        h.scheduler.runUntilIdle();
        // Comparing the whole list also checks that the service was asked once per start.
        EXPECT_EQ(h.service->asked, row.asked);
        EXPECT_EQ(h.sync->cloudAccount.get(), row.account);
    }
}

TEST(SyncMonitoring, ARecheckAsksAgainAndStoresTheNewAnswer) {
    SyncHarness h;
    h.sync->takeDecision(SyncDecision::blocked(SyncBlockReason::switchedOff, "iCloud.com.zop.quillotte"));
    h.sync->start();
    h.scheduler.runUntilIdle();
    // Changed after the first answer has been taken, so noAccount can come from nothing but the
    // second question. Sync is switched off here, and the recheck asks all the same.
    h.service->answer = 3;
    h.sync->recheckCloudAccount();
    h.scheduler.runUntilIdle();
    EXPECT_EQ(h.service->asked.size(), 2u);
    EXPECT_EQ(h.sync->cloudAccount.get(), CloudAccountStatus::noAccount);
}

// The last success is kept as seconds since 1970, read back at the next start.
TEST(SyncMonitoring, TheLastSuccessIsKeptAsSecondsSince1970) {
    struct Row {
        const char* name;
        double stored;
        std::optional<Date> startsWith;
    };
    // 0 and -4 both read as no success, so the first instant of 1970 cannot be kept as a date. The
    // 1.5 shows that fractions of a second survive.
    const Row rows[] = {
        {"none", 0, std::nullopt},
        {"negative", -4, std::nullopt},
        {"aSecondAndAHalf", 1.5, Date::fromUnixSeconds(1.5)},
        {"newYear2024", 1'704'067'200, Date::fromUnixSeconds(1'704'067'200)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SyncHarness h;
        h.settings.store().setValue(row.stored, SettingKeys::lastSyncedAt);
        // This decision asks no account question, so the row is about the stored time alone.
        h.sync->takeDecision(SyncDecision::blocked(SyncBlockReason::entitlementMissing, "iCloud.com.zop.quillotte"));
        h.sync->start();
        h.scheduler.runUntilIdle();
        EXPECT_EQ(h.sync->activity()->summary().get().lastSuccess, row.startsWith);
    }

    // The event centre used below is shared by the whole process. The harnesses of the loop are
    // gone by now, so this one is the monitor meant to hear the event.
    SyncHarness h;
    h.sync->takeDecision(SyncDecision::enabled("iCloud.com.zop.quillotte"));
    h.sync->start();
    h.scheduler.runUntilIdle();
    platform::CloudMirroringEvent exported;
    exported.type = 2;
    // A quarter of a second has an exact binary form, which lets the stored double be compared for
    // equality below.
    exported.endDate = Date::fromUnixSeconds(1'704'067'200.25);
    exported.succeeded = true;
    platform::MirroringEventCenter::standard().post(platform::MirroringNotification{exported});
    // The setting is read after the scheduler has run whatever the posted event set off.
    h.scheduler.runUntilIdle();
    EXPECT_EQ(h.settings.store().value(SettingKeys::lastSyncedAt), 1'704'067'200.25);
}

} // namespace
} // namespace quillotte
