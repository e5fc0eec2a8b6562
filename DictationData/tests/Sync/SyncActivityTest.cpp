/*
 * Follows sync from single mirroring events to the sentence shown in the settings. A
 * `SyncActivityMonitor` observes the event center, handles each event on the main executor and
 * keeps a summary of what is running, the last success and the last failure. `SyncStatusLine` then
 * chooses a sentence and symbol from the decision, the account and that summary, in this order of
 * precedence. The monitor tests post events and run the scheduler until it is idle, since nothing
 * changes before that; the sentence tests use a fixed time and locale.
 */
#include "DictationData/Sync/SyncActivityMonitor.h"
#include "DictationData/Sync/SyncStatusLine.h"
#include "DictationData/Sync/SyncedRecordCounts.h"

#include "Platform/Cloud/MirroringEventCenter.h"
#include "Platform/Log/ScopedLogCapture.h"
#include "TestSupport/Concurrency/ManualScheduler.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quillotte {
namespace {

using Kind = SyncEvent::Kind;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class Monitor : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so the monitor goes before the date list its
    // callback fills, the center it observes and the scheduler it runs on. Keep these declared
    // above it.
    ManualScheduler scheduler;
    platform::MirroringEventCenter center;
    std::vector<Date> successes;
    std::shared_ptr<SyncActivityMonitor> monitor =
        std::make_shared<SyncActivityMonitor>(scheduler.main(), Date{100}, [this](Date d) { successes.push_back(d); });
    platform::ScopedLogCapture logs;
    int summaryChanges = 0;
    // Stands after the counter, because the callback writes to it and may run as soon as something
    // changes.
    Subscription watching = monitor->summary().subscribe([this](const SyncActivitySummary&) { ++summaryChanges; });

    // No end date means that the run has started and is still going. The scheduler runs afterwards
    // because the monitor takes up the event in a later turn of the main executor.
    void post(long type, std::optional<double> end, bool succeeded, std::optional<platform::CloudError> error = {}) {
        center.post({platform::CloudMirroringEvent{type, end ? std::optional<Date>(Date{*end}) : std::nullopt,
                                                   succeeded, std::move(error)}});
        scheduler.runUntilIdle();
    }
};

// The first success date, 100, is the one passed to the constructor. A finished import or export
// moves it only when it ends later, and only then is the callback told: of the ends at 200, 150
// and 200 just the first counts.
TEST_F(Monitor, FollowsImportsAndExportsAndRemembersTheNewestSuccess) {
    monitor->start(center);
    // Starting twice must not register twice, or each event would be handled two times.
    monitor->start(center);
    EXPECT_EQ(center.observerCount(), 1u);
    EXPECT_EQ(monitor->summary().get().lastSuccess, Date{100});

    post(2, std::nullopt, true);
    EXPECT_TRUE(monitor->summary().get().isSyncing);
    post(2, 200, true);
    EXPECT_FALSE(monitor->summary().get().isSyncing);
    EXPECT_EQ(monitor->summary().get().lastSuccess, Date{200});
    post(1, 150, true);          // older: nothing moves
    post(1, 200, true);          // equal: nothing moves
    post(0, 300, true);          // setup ends: no success date
    post(7, std::nullopt, true); // an unknown type is setup: never in flight
    EXPECT_FALSE(monitor->summary().get().isSyncing);
    EXPECT_THAT(successes, ElementsAre(Date{200}));
    EXPECT_THAT(logs->messages("Sync"), IsEmpty());

    // Overlapping runs of one kind count once; the first end clears it.
    post(1, std::nullopt, true);
    // Each kind is a flag and not a count, so a start whose end never arrives cannot leave the
    // summary syncing forever once another run of that kind ends.
    post(1, std::nullopt, true);
    post(1, 400, true);
    EXPECT_FALSE(monitor->summary().get().isSyncing);
    EXPECT_THAT(successes, ElementsAre(Date{200}, Date{400}));
}

// A monitor that ends stops listening: its observer reaches an executor
// that may have ended with it.
TEST_F(Monitor, AMonitorThatEndsLeavesTheCenter) {
    {
        // Declared before the monitor, so it is destroyed after it. The center outlives both, and
        // an observer left there would be called for the next event.
        ManualScheduler other;
        auto shortLived = std::make_shared<SyncActivityMonitor>(other.main(), std::nullopt, [](Date) {});
        shortLived->start(center);
        EXPECT_EQ(center.observerCount(), 1u);
    }
    EXPECT_EQ(center.observerCount(), 0u);
    monitor->start(center);
    post(2, 200, true);
    EXPECT_THAT(successes, ElementsAre(Date{200}));
}

// The reader gets one general sentence, while the details go to the log: first the error's own
// text, then a line for each refused record, then their number. The failed export ended at 500 but
// does not move the last success from 100.
TEST_F(Monitor, AFailureIsLoggedAndShownAsOneSentence) {
    monitor->start(center);
    platform::CloudError refused;
    refused.domain = "CKErrorDomain";
    refused.code = 2;
    refused.strings.emplace(platform::CloudError::localizedDescriptionKey, "Partial failure");
    // Given with the second record first, so the order in the log shows that the records are
    // sorted.
    refused.partialErrorsByItemID = {
        {{"CD_Snippet.2", "r2"}, platform::CloudError{"CKErrorDomain", 14, {}, {}, {}, {}}},
        {{"CD_Snippet.1", "r1"}, platform::CloudError{"CKErrorDomain", 12, {}, {}, {}, {}}}};
    post(2, 500, false, refused);
    EXPECT_EQ(monitor->summary().get().lastFailure,
              std::string("The last sync did not finish. Quillotte keeps trying on its own."));
    EXPECT_EQ(monitor->summary().get().lastSuccess, Date{100});
    EXPECT_THAT(logs->messages("Sync"),
                ElementsAre("sync exporting failed: Partial failure",
                            "sync exporting record CD_Snippet/CD_Snippet.1 refused: 12 invalidArguments",
                            "sync exporting record CD_Snippet/CD_Snippet.2 refused: 14 serverRecordChanged",
                            "sync exporting refused 2 records"));
    // Drops the lines checked above, so that the next check sees only what the second failure
    // adds.
    logs->clear();
    post(1, 510, false);
    EXPECT_THAT(logs->messages("Sync"), IsEmpty()); // no error, nothing to log
    post(0, 520, true);                             // any success clears the failure, setup included
    EXPECT_EQ(monitor->summary().get().lastFailure, std::nullopt);
    EXPECT_EQ(monitor->summary().get().lastSuccess, Date{100});
}

// An empty notification has no event to read and is skipped. A setup that ends well while no
// failure is shown leaves the summary as it was, and subscribers hear of changes only.
TEST_F(Monitor, NotificationsWithoutAnEventAndMonitorsThatAreGoneAreIgnored) {
    monitor->start(center);
    center.post({});
    scheduler.runUntilIdle();
    const int before = summaryChanges;
    post(0, 10, true); // summary unchanged: nobody is told
    EXPECT_EQ(summaryChanges, before);

    // Posted without running the scheduler, so the event is still waiting when the monitor goes.
    // The work in the queue must not rely on the monitor being there; getting past the next run is
    // the whole check.
    center.post({platform::CloudMirroringEvent{2, std::nullopt, true, std::nullopt}});
    monitor.reset(); // gone before its turn on the main executor
    scheduler.runUntilIdle();
    SUCCEED();
}

TEST_F(Monitor, StopRemovesTheObserver) {
    monitor->stop(center); // not started: nothing happens
    monitor->start(center);
    monitor->stop(center);
    EXPECT_EQ(center.observerCount(), 0u);
    // With the observer gone, a started export no longer reaches the monitor.
    post(2, std::nullopt, true);
    EXPECT_FALSE(monitor->summary().get().isSyncing);
}

// A fixed time, so that phrases such as "5 minutes ago" do not depend on the clock.
const Date now{8e8};

// The account is available and a run is in progress, with a success at this very moment, yet none
// of it shows: a blocked decision outranks both, and the status carries no success date. The
// device only changes the wording, "this computer" or "this phone".
TEST(SyncStatusLine, ABlockedDecisionSpeaksOfItsReason) {
    const auto line = [](SyncBlockReason reason, SyncDeviceKind device) {
        return SyncStatusLine::status(SyncDecision::blocked(reason, "c"), CloudAccountStatus::available,
                                      SyncActivitySummary{true, now, std::nullopt}, device, now, "en_US");
    };
    const SyncStatus off = line(SyncBlockReason::switchedOff, SyncDeviceKind::mac);
    EXPECT_EQ(off, (SyncStatus{"Off. Your dictations, dictionary, snippets and rules stay on this computer.",
                               "icloud.slash", false, std::nullopt}));
    EXPECT_EQ(line(SyncBlockReason::switchedOff, SyncDeviceKind::phone).sentence,
              "Off. Your dictations, dictionary, snippets and rules stay on this phone.");
    const SyncStatus missing = line(SyncBlockReason::entitlementMissing, SyncDeviceKind::mac);
    EXPECT_EQ(missing.symbolName, "exclamationmark.icloud");
    EXPECT_TRUE(missing.sentence.ends_with(
        "This build has no sync entitlement, so sync stays off. Everything stays on this computer."));
    EXPECT_TRUE(line(SyncBlockReason::entitlementMissing, SyncDeviceKind::phone)
                    .sentence.ends_with("Everything stays on this phone."));
    EXPECT_EQ(line(SyncBlockReason::storeRefusedSync, SyncDeviceKind::mac).sentence,
              "The sync store would not open, so Quillotte is working from this computer alone. Turn the switch off "
              "and on again to try once more.");
    EXPECT_EQ(
        SyncDecision::blocked(SyncBlockReason::switchedOff, "c").statusSentence(SyncDeviceKind::phone, now, "en_US"),
        "Off. Your dictations, dictionary, snippets and rules stay on this phone.");
    // This shortcut knows neither account nor activity, so an enabled decision reads as if nothing
    // had synced yet.
    EXPECT_EQ(SyncDecision::enabled("c").statusSentence(SyncDeviceKind::mac, now, "en_US"),
              "On. The first sync starts on its own. Audio never syncs.");
}

// The account comes before the activity: while it is unchecked or missing, a running sync is not
// mentioned. With an available account, a running sync comes first, then the last success, then
// the last failure, and at the end the sentence for a first sync.
TEST(SyncStatusLine, AnOpenGateSpeaksOfTheAccountThenOfTheActivity) {
    const SyncDecision on = SyncDecision::enabled("c");
    const SyncActivitySummary syncing{true, std::nullopt, std::nullopt};
    auto status = [&](CloudAccountStatus account, const SyncActivitySummary& summary) {
        return SyncStatusLine::status(on, account, summary, SyncDeviceKind::mac, now, "en_US");
    };
    EXPECT_EQ(status(CloudAccountStatus::notChecked, syncing),
              (SyncStatus{"Checking the sync account\u2026", "icloud", false, std::nullopt}));
    EXPECT_EQ(status(CloudAccountStatus::noAccount, syncing).sentence,
              "Sign in to the sync account on this computer to sync.");
    // Both mean that the account cannot be read for now, so they share one status.
    EXPECT_EQ(status(CloudAccountStatus::unknown, syncing),
              status(CloudAccountStatus::temporarilyUnavailable, syncing));
    EXPECT_EQ(status(CloudAccountStatus::available, SyncActivitySummary::idle()),
              (SyncStatus{"On. The first sync starts on its own. Audio never syncs.", "checkmark.icloud", true,
                          std::nullopt}));
    EXPECT_EQ(status(CloudAccountStatus::available, syncing),
              (SyncStatus{"Syncing now. Audio never syncs.", "arrow.clockwise.icloud", true, std::nullopt}));
    // An earlier success hides the failure: 300 seconds back reads as "5 minutes ago", and the
    // success date is handed on with the sentence.
    const SyncActivitySummary both{false, Date{now.secondsSinceReferenceDate - 300}, "The last sync did not finish."};
    EXPECT_EQ(status(CloudAccountStatus::available, both), (SyncStatus{"Last synced 5 minutes ago. Audio never syncs.",
                                                                       "checkmark.icloud", true, both.lastSuccess}));
    // A day and a minute back, which reads as "yesterday" and not as a number of hours.
    const SyncActivitySummary yesterday{false, Date{now.secondsSinceReferenceDate - 86400 - 60}, std::nullopt};
    EXPECT_EQ(status(CloudAccountStatus::available, yesterday).sentence, "Last synced yesterday. Audio never syncs.");
    const SyncActivitySummary failed{false, std::nullopt, "The last sync did not finish."};
    EXPECT_EQ(status(CloudAccountStatus::available, failed),
              (SyncStatus{"The last sync did not finish.", "exclamationmark.icloud", true, std::nullopt}));
}

// Only a count of exactly 1 takes the singular, so 0 reads "0 learned rules". The locale decides
// the grouping, as in 1,234 for en_US; the first 29 characters reach just past "dictations,".
TEST(SyncedRecordCounts, OneSentenceWithPluralsAndGrouping) {
    EXPECT_EQ((SyncedRecordCounts{12, 3, 1, 0}).sentence("en_US"),
              "What syncs: 12 dictations, 3 dictionary words, 1 snippet and 0 learned rules.");
    EXPECT_EQ((SyncedRecordCounts{1, 1, 1, 1}).sentence("en_US"),
              "What syncs: 1 dictation, 1 dictionary word, 1 snippet and 1 learned rule.");
    EXPECT_EQ((SyncedRecordCounts{1234, 0, 0, 0}).sentence("en_US").substr(0, 29), "What syncs: 1,234 dictations,");
    EXPECT_EQ((SyncedRecordCounts{1, 2, 3, 4}).total(), 10);
}

} // namespace
} // namespace quillotte
