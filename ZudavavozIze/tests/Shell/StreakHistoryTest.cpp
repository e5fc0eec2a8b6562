// The tray's streak line over the real history store: today's dictation,
// written to the store, is what the line counts.
#include "ZudavavozIze/App/Shell/StreakHistory.h"

#include "DictationCore/Settings/InMemorySettingsStorage.h"
#include "DictationCore/Settings/SettingsStore.h"
#include "DictationData/History/HistoryStore.h"
#include "DictationData/tests/support/StoreFixtures.h"
#include "DictationData/tests/support/StoreRun.h"
#include "Platform/Log/ScopedLogCapture.h"
#include "TestSupport/Concurrency/ManualScheduler.h"
#include "ZudavavozIze/Settings/AppSettings.h"

#include <gtest/gtest.h>

#include <chrono>

namespace quillotte {
namespace {

TEST(StreakHistory, TheStreakLineCountsTheDictationsTheStoreHolds) {
    platform::ScopedLogCapture logs;
    // The store's strand, the model and the clock all come from this one scheduler. Queued work
    // moves on only when the test runs it, which is why each change is followed by runUntilIdle().
    ManualScheduler scheduler;
    AppSettings settings{SettingsStore(std::make_shared<InMemorySettingsStorage>())};
    settings.streakRemindersEnabled = true;
    auto history =
        std::make_shared<HistoryStore>(testing::openMemoryStore(), scheduler.makeStrand(), scheduler.wallClock());

    auto model = StreakStatusModel::make(settings, scheduler.main(), scheduler.wallClock(), streakStatsQuery(history));
    scheduler.runUntilIdle();
    EXPECT_EQ(model->menuLine(), std::nullopt) << "an empty history has no streak";

    DictationDraft draft;
    // The draft is dated by the scheduler's clock, the same one the model reads, so it falls on
    // the model's "today" whatever the machine's date is.
    draft.identifier = Uuid::random();
    draft.createdAt = Date::fromUnixSeconds(
        std::chrono::duration<double>(scheduler.wallClock().now().time_since_epoch()).count());
    draft.timeZone = TimeZone::current();
    draft.rawTranscript = draft.cleanedText = draft.insertedText = "send the report to the team today";
    draft.holdDuration = seconds(4);
    draft.speechDuration = seconds(3);
    draft.speechEngineIdentifier = "apple.dictation-transcriber";
    (void)testing::valueOf(testing::runTask(scheduler, history->recordDictation(draft)));
    // The test tells the model of the change itself; the line is compared only after the new query
    // has run.
    model->historyDidChange();
    scheduler.runUntilIdle();
    ASSERT_TRUE(model->facts.get());
    // One dictation, made today, is a streak of one day. Below, only the start of the line is
    // compared, and the optional is tested before it is read.
    EXPECT_EQ(model->facts.get()->streak.current, 1);
    EXPECT_TRUE(model->menuLine() && model->menuLine()->starts_with("1 day in a row. "))
        << model->menuLine().value_or("none");

    // An erase is a change of the history too: the line the tray shows goes with the dictations.
    (void)testing::valueOf(testing::runTask(scheduler, history->deleteAll()));
    model->historyDidChange();
    scheduler.runUntilIdle();
    EXPECT_EQ(model->menuLine(), std::nullopt) << model->menuLine().value_or("none");
}

// Without a store the result is empty and tests as false, so a caller can see that there is
// nothing to ask.
TEST(StreakHistory, NoStoreGivesNoQuery) { EXPECT_FALSE(streakStatsQuery(nullptr)); }

} // namespace
} // namespace quillotte
