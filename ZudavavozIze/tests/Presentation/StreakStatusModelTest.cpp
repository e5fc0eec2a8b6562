/*
 * Drives StreakStatusModel with a scripted history and a manual scheduler. A test sets the
 * history's answer, builds the model or calls historyDidChange, and runs the scheduler until idle;
 * after that the facts, the moment and the menu line reflect that read. Facts describe the streak
 * as it stands, while a moment marks a dictation that has just arrived, so the tests mostly change
 * the answer in steps and look at which of the two moves.
 */
#include "ZudavavozIze/Presentation/StreakStatusModel.h"

#include "DictationCore/Calendar/Calendar.h"
#include "DictationCore/Calendar/TimeZone.h"
#include "DictationCore/Settings/InMemorySettingsStorage.h"
#include "DictationCore/Settings/SettingsStore.h"
#include "Platform/Log/ScopedLogCapture.h"
#include "TestSupport/Concurrency/ManualScheduler.h"
#include "ZudavavozIze/Settings/AppSettings.h"

#include <gtest/gtest.h>

#include <chrono>

namespace quillotte {
namespace {

using Answer = tl::expected<std::vector<SessionSummary>, std::string>;

// The scripted store, shared between the harness and the query. The answer starts as a successful
// empty list, which is not the same as an error, and limits keeps the row limit of each read.
struct History {
    Answer answer = std::vector<SessionSummary>{};
    std::vector<std::int64_t> limits;
};

// The history is taken by value so that the coroutine's frame holds its own share for as long as
// the task lives. The answer is copied when the body runs.
Task<Answer> answerFrom(std::shared_ptr<History> history, std::int64_t limit) {
    history->limits.push_back(limit);
    co_return history->answer;
}

// Sets fixed values for what the tests don't vary. The default of 40 words keeps a few dictations
// well below the 500-word mark.
SessionSummary dictationOn(const DayKey& day, std::int64_t words = 40) {
    SessionSummary s;
    s.dayKey = day;
    s.hourOfDay = 10;
    s.bundleIdentifier = "org.example.editor";
    s.insertedWordCount = words;
    s.wordsPerMinute = 120.0;
    return s;
}

struct StreakHarness {
    platform::ScopedLogCapture logs;
    ManualScheduler scheduler;
    std::shared_ptr<InMemorySettingsStorage> storage = std::make_shared<InMemorySettingsStorage>();
    AppSettings settings{SettingsStore(storage)};
    std::shared_ptr<History> history = std::make_shared<History>();

    // Counts calendar days from the scheduler's wall clock, not from the machine's date, so the
    // rows and the model agree on what today is. Negative values lie in the past.
    DayKey daysFromToday(std::int64_t days) {
        const TimeZone zone = TimeZone::current();
        const Calendar calendar = Calendar::gregorian(zone);
        const Date now = Date::fromUnixSeconds(
            std::chrono::duration<double>(scheduler.wallClock().now().time_since_epoch()).count());
        return DayKey::make(*calendar.addingDays(days, now), zone, calendar);
    }
    // Set the history's answer before calling this: the first load has already finished when it
    // returns.
    std::shared_ptr<StreakStatusModel> make() {
        // A local copy is captured so that the query holds the history itself and not a pointer to
        // the harness.
        auto h = history;
        auto model = StreakStatusModel::make(settings, scheduler.main(), scheduler.wallClock(),
                                             [h](std::int64_t limit) { return answerFrom(h, limit); });
        scheduler.runUntilIdle();
        return model;
    }
};

TEST(StreakStatusModel, ShowsTheRunningStreakOnlyWithRemindersOn) {
    StreakHarness h;
    h.history->answer = std::vector<SessionSummary>{dictationOn(h.daysFromToday(-2)), dictationOn(h.daysFromToday(-1)),
                                                    dictationOn(h.daysFromToday(0))};
    auto model = h.make();
    ASSERT_TRUE(model->facts.get());
    EXPECT_EQ(model->facts.get()->streak.current, 3);
    // One entry shows that the first load read the history once, with a limit of 5000 rows.
    EXPECT_EQ(h.history->limits, (std::vector<std::int64_t>{5000}));
    // The first load never brings a moment.
    EXPECT_FALSE(model->moment.get());
    EXPECT_EQ(model->menuLine(), std::nullopt);

    // No reload follows the switch, so the menu line must consult the setting when asked; the
    // facts were there before.
    h.settings.streakRemindersEnabled = true;
    EXPECT_EQ(model->menuLine(), "3 days in a row. Today is done.");
}

TEST(StreakStatusModel, AFailedQueryKeepsTheLastGoodFactsAndMoment) {
    StreakHarness h;
    h.settings.streakRemindersEnabled = true;
    h.history->answer = std::vector<SessionSummary>{dictationOn(h.daysFromToday(-1))};
    auto model = h.make();
    // Yesterday alone becomes yesterday and today, so the run grows to 2 days and the new row
    // brings the goal moment.
    h.history->answer = std::vector<SessionSummary>{dictationOn(h.daysFromToday(-1)), dictationOn(h.daysFromToday(0))};
    model->historyDidChange();
    h.scheduler.runUntilIdle();
    const auto facts = model->facts.get();
    const auto moment = model->moment.get();
    ASSERT_TRUE(facts);
    ASSERT_TRUE(moment);
    EXPECT_EQ(moment->kind, InsightsMoment::Kind::goalMet);

    // The failed read must leave both values equal to the copies taken above; clearing them would
    // make the streak vanish on a passing error.
    h.history->answer = tl::unexpected(std::string("disk I/O error"));
    model->historyDidChange();
    h.scheduler.runUntilIdle();
    EXPECT_EQ(model->facts.get(), facts);
    EXPECT_EQ(model->moment.get(), moment);
    // The moment of the dictation that met the goal speaks for today.
    EXPECT_EQ(model->menuLine(), "2 days in a row. Day 2 in a row.");
}

// A moment is for a dictation that has just landed: a fix or an erase changes
// the history too, and celebrates nothing.
TEST(StreakStatusModel, OnlyANewDictationBringsAMoment) {
    StreakHarness h;
    h.settings.streakRemindersEnabled = true;
    const SessionSummary yesterday = dictationOn(h.daysFromToday(-1));
    const SessionSummary first = dictationOn(h.daysFromToday(0), 300);
    const SessionSummary second = dictationOn(h.daysFromToday(0), 300);
    // Today already holds 300 + 300 = 600 words here, past 500, yet the first load celebrates
    // nothing.
    h.history->answer = std::vector<SessionSummary>{yesterday, first, second};
    auto model = h.make();

    // Erasing today's second dictation leaves the first as the newest row;
    // it met the goal once, long ago, and is not celebrated again.
    h.history->answer = std::vector<SessionSummary>{yesterday, first};
    model->historyDidChange();
    h.scheduler.runUntilIdle();
    EXPECT_FALSE(model->moment.get());
    EXPECT_EQ(model->menuLine(), "2 days in a row. Today is done.");

    // The same dictation with two words corrected: the row differs from the one read before, but
    // it is not a new one.
    SessionSummary fixed = first;
    fixed.wasCorrected = true;
    fixed.wordsCorrected = 2;
    h.history->answer = std::vector<SessionSummary>{yesterday, fixed};
    model->historyDidChange();
    h.scheduler.runUntilIdle();
    EXPECT_FALSE(model->moment.get());

    // A new dictation that takes today past 500 words.
    h.history->answer = std::vector<SessionSummary>{yesterday, fixed, second};
    model->historyDidChange();
    h.scheduler.runUntilIdle();
    // 300 + 300 = 600 passes 500, and the moment carries the mark that was passed, not the total.
    EXPECT_EQ(model->moment.get(), (InsightsMoment{InsightsMoment::Kind::roundNumberToday, 500}));
}

// At the read's limit the oldest row falls out as the new one comes in.
TEST(StreakStatusModel, ANewDictationAtTheReadLimitStillBringsItsMoment) {
    StreakHarness h;
    // The list is exactly as long before and after the new dictation, so comparing row counts
    // would miss it. Oldest rows stand first. Three days ago and yesterday are split by an empty
    // day, so the run is yesterday and today, which gives the 2 expected below.
    std::vector<SessionSummary> rows(std::size_t(StreakStatusModel::rowLimit), dictationOn(h.daysFromToday(-3)));
    rows.back() = dictationOn(h.daysFromToday(-1));
    h.history->answer = rows;
    auto model = h.make();
    rows.erase(rows.begin());
    rows.push_back(dictationOn(h.daysFromToday(0)));
    h.history->answer = rows;
    model->historyDidChange();
    h.scheduler.runUntilIdle();
    EXPECT_EQ(model->moment.get(), (InsightsMoment{InsightsMoment::Kind::goalMet, 2}));
}

// Reminders are on, so the missing menu line comes from the history and not from the setting.
// Without a query there are no facts at all; an empty history gives facts with a streak of 0.
TEST(StreakStatusModel, HasNoFactsWithoutAHistoryStoreOrWithAnEmptyOne) {
    StreakHarness h;
    h.settings.streakRemindersEnabled = true;
    auto storeless = StreakStatusModel::make(h.settings, h.scheduler.main(), h.scheduler.wallClock(), nullptr);
    h.scheduler.runUntilIdle();
    EXPECT_FALSE(storeless->facts.get());
    EXPECT_EQ(storeless->menuLine(), std::nullopt);

    auto empty = h.make();
    ASSERT_TRUE(empty->facts.get());
    EXPECT_EQ(empty->facts.get()->streak.current, 0);
    EXPECT_EQ(empty->menuLine(), std::nullopt);
}

} // namespace
} // namespace quillotte
