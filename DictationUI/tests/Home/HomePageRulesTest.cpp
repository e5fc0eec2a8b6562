/*
 * Checks the home page's wording and number rules by calling free functions on plain values, with
 * no widget or application. Small builders make a record, a set of facts or a week day holding
 * just the fields a case depends on, and leave the rest at their defaults. Absent input and absent
 * output are both std::nullopt, so many cases pin when a line must not be shown at all. The locale
 * is passed in wherever digits or weekday names depend on it, which keeps the expected strings
 * independent of the machine.
 */
#include "DictationUI/Home/HomePageRules.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

using namespace HomePageRules;

// Each call draws a fresh random identifier, so two records with equal text still count as
// different dictations. An empty final text stands for a dictation the user has not corrected.
DictationRecord record(std::string inserted, std::string final = {}) {
    DictationRecord r;
    r.identifier = Uuid::random();
    r.insertedText = std::move(inserted);
    r.finalText = std::move(final);
    return r;
}

TEST(HomePageRules, TheLeadCardShowsTheStoredRecordOnceItIsTheLastInsertedText) {
    // The two texts differ on purpose: the match is made on the inserted text, while the final
    // text is what gets shown.
    const DictationRecord edited = record("hello there", "Hello there!");
    EXPECT_EQ(latest(edited, ""), (Latest{"Hello there!", edited})) << "the user's fix shows";
    EXPECT_EQ(latest(edited, "hello there"), (Latest{"Hello there!", edited}));
    EXPECT_EQ(latest(edited, "something newer"), (Latest{"something newer", std::nullopt}))
        << "a dictation not read back yet shows as inserted, without its facts";
    EXPECT_EQ(latest(record(""), ""), std::nullopt) << "a record without text is skipped";
    EXPECT_EQ(latest(record(""), "typed"), (Latest{"typed", std::nullopt}));
    EXPECT_EQ(latest(std::nullopt, ""), std::nullopt);
}

// The second flag matters only when the first is true: with history still loading the answer is
// false, without history it is not waited for. A true third flag rules a first run out in both
// cases.
TEST(HomePageRules, AFirstRunIsNeverClaimedWhileTheFirstLoadRuns) {
    EXPECT_FALSE(isFirstRun(true, false, false));
    EXPECT_TRUE(isFirstRun(true, true, false));
    EXPECT_FALSE(isFirstRun(true, true, true));
    EXPECT_TRUE(isFirstRun(false, false, false)) << "no history: first run until something is dictated";
    EXPECT_FALSE(isFirstRun(false, false, true));
}

TEST(HomePageRules, TheRestOfTodayLeavesOutTheLeadCardsDictation) {
    std::vector<DictationRecord> today;
    for (int i = 0; i < 5; ++i) today.push_back(record("text " + std::to_string(i)));
    EXPECT_EQ(restOfToday(today, today[0]).size(), 4u);
    EXPECT_EQ(restOfToday(today, today[0]).front().insertedText, "text 1");
    // This record is not in the list, so nothing is removed; a rule that simply dropped the front
    // entry would return 4 here.
    EXPECT_EQ(restOfToday(today, record("yesterday")).size(), 5u);
    EXPECT_EQ(restOfToday(today, std::nullopt).size(), 5u);
}

TEST(HomePageRules, RowTexts) {
    EXPECT_EQ(previewText(record("  so   this\n\tis it  "), 90), "so this is it");
    EXPECT_EQ(previewText(record("inserted", "final words"), 90), "final words");
    EXPECT_EQ(previewText(record(" \n "), 90), "No text kept");
    const std::string long200(200, 'a');
    // The limit counts the kept text and not the ellipsis: 200 letters at a limit of 90 give 90
    // letters plus the mark.
    EXPECT_EQ(previewText(record(long200), 90), std::string(90, 'a') + "\u2026");
    EXPECT_EQ(previewText(record(long200), 60), std::string(60, 'a') + "\u2026");
    // The waving hand and its skin tone are two code points but one character, so c, a, f, é, the
    // space and the hand make exactly 6. Cutting by code point would lose the skin tone.
    EXPECT_EQ(previewText(record("caf\u00e9 \U0001F44B\U0001F3FD ok"), 6), "caf\u00e9 \U0001F44B\U0001F3FD\u2026")
        << "characters, not bytes";

    DictationRecord one = record("hi");
    one.insertedWordCount = 1;
    one.wasRawFallback = true;
    // The final text stays empty here, so "fixed" comes from this date being set, even to a
    // default one.
    one.finalTextUpdatedAt = Date{};
    EXPECT_EQ(joinedCounts(one), "1 word \u00b7 raw \u00b7 fixed");
    DictationRecord none = record("");
    EXPECT_EQ(counts(none), (std::vector<std::string>{"0 words"}));
    EXPECT_EQ(spokenSummary(one, "9:41 AM", "Notes"), "9:41 AM \u00b7 Notes \u00b7 1 word \u00b7 raw \u00b7 fixed");
}

// The goal is measured against today's totals; the all-time total is separate and tells a quiet
// day from a first one.
InsightsFacts factsWith(DailyGoal goal, std::int64_t dictations, std::int64_t words, std::int64_t total) {
    InsightsFacts facts;
    facts.streak.goal = goal;
    facts.streak.todayTotals = DayTotals{dictations, words};
    facts.totalDictations = total;
    return facts;
}

TEST(HomePageRules, TodaysSentenceAndTheGoal) {
    EXPECT_EQ(todaySentence(3, 1204, factsWith(DailyGoal::dictations(3), 3, 1204, 10), "en_US"),
              "Goal met. 3 dictations, 1,204 words.");
    EXPECT_EQ(todaySentence(1, 1, factsWith(DailyGoal::words(50), 1, 1, 10), "en_US"), "1 dictation, 1 word.");
    EXPECT_EQ(todaySentence(0, 0, factsWith(DailyGoal::words(50), 0, 0, 10), "en_US"), "Nothing dictated yet today.");
    EXPECT_EQ(todaySentence(0, 0, std::nullopt, "en_US"), "Your first dictation starts the day, and the streak.");

    EXPECT_EQ(goalProgress(factsWith(DailyGoal::dictations(0), 1, 5, 1)), (GoalProgress{1, true}))
        << "a goal of 0 is 1";
    EXPECT_EQ(goalProgress(factsWith(DailyGoal::words(100), 3, 250, 3)), (GoalProgress{1, true}));
    // Only the goal's own unit counts: 125 of 500 words is 0.25, whatever the 13 dictations.
    // Below, 13 of 5 dictations would be 2.6 and is capped at 1.
    EXPECT_EQ(goalProgress(factsWith(DailyGoal::words(500), 13, 125, 13)), (GoalProgress{0.25, false}));
    EXPECT_EQ(goalProgress(factsWith(DailyGoal::dictations(5), 13, 125, 13)), (GoalProgress{1, true}));
    EXPECT_EQ(goalProgress(std::nullopt), (GoalProgress{0, false}));
}

TEST(HomePageRules, TheDetailLineOnAFirstRun) {
    HomeStatus ready;
    ready.title = "Ready";
    ready.detail = "Hold Right Alt to dictate.";
    EXPECT_EQ(detailLine(ready, false), ready.detail);
    EXPECT_EQ(detailLine(ready, true), std::nullopt);
    EXPECT_EQ(headlineAccessibilityLabel(ready), "Ready Hold Right Alt to dictate.") << "the label keeps the detail";
    // Copied before the detail is cleared further down, so this status keeps its text. Needing
    // attention brings the detail back even on a first run.
    HomeStatus attention = ready;
    attention.needsAttention = true;
    EXPECT_EQ(detailLine(attention, true), ready.detail);
    ready.detail = "";
    EXPECT_EQ(detailLine(ready, false), std::nullopt);
    // The joining space stays when the detail is empty.
    EXPECT_EQ(headlineAccessibilityLabel(ready), "Ready ");
}

TEST(HomePageRules, TheSpeedCell) {
    EXPECT_EQ(speedText(std::nullopt, "en_US"), "\u2014");
    EXPECT_EQ(speedText(41.5, "en_US"), "42");
    EXPECT_EQ(speedText(41.49, "en_US"), "41");
    EXPECT_EQ(speedText(12345, "en_US"), "12,345");
}

// The month is fixed to March 2026, so the day number alone sets the weekday: 2 is Monday, 4
// Wednesday, 6 Friday.
WeekStripDay day(int d, std::int64_t words, bool today = false) {
    WeekStripDay w;
    w.day = DayKey{2026, 3, d};
    w.totals.words = words;
    w.isToday = today;
    return w;
}

// A key whose year no calendar reaches.
WeekStripDay noDate(std::int64_t words, bool today = false) {
    WeekStripDay w = day(2, words, today);
    // The cast comes before the shift because 1 << 40 would overflow a 32-bit int.
    w.day.year = std::int64_t(1) << 40;
    return w;
}

// Words decide the best day, and a tie goes to the earlier one: 400 on Tuesday holds against 400
// today but loses to 401. A best day without a real date gives no line, rather than falling back
// to the runner-up.
TEST(HomePageRules, TheBestDayOfTheWeek) {
    // 2026-03-02 is a Monday.
    struct Row {
        const char* name;
        std::vector<WeekStripDay> days;
        std::optional<std::string> line;
    };
    // clang-format off
    const Row rows[] = {
        {"empty",            {},                                                     std::nullopt},
        {"allZero",          {day(2, 0), day(3, 0, true)},                           std::nullopt},
        {"onlyToday",        {day(2, 0), day(6, 200, true)},                         "Today is your busiest day this week so far."},
        {"wednesday",        {day(2, 300), day(4, 500), day(6, 200, true)},          "Your best day this week was Wednesday."},
        {"earliestOfEquals", {day(3, 400), day(6, 400, true)},                       "Your best day this week was Tuesday."},
        {"todayByOne",       {day(3, 400), day(6, 401, true)},                       "Today is your busiest day this week so far."},
        {"negativeIsNone",   {day(3, -5)},                                           std::nullopt},
        {"noDateToday",      {noDate(900, true)},                                    std::nullopt},
        {"noDateOther",      {day(3, 100), noDate(900)},                             std::nullopt},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(bestDayLine(row.days, "en_US"), row.line);
    }
    // Only the weekday name follows the locale; the sentence around it stays English.
    EXPECT_EQ(bestDayLine(std::vector{day(4, 9)}, "de_DE"), "Your best day this week was Mittwoch.");
}

} // namespace
} // namespace quillotte
