// The insights snapshot built from summaries, and the sentences of the
// insights page.
#include "DictationCore/Insights/Snapshot/InsightsSnapshot.h"
#include "DictationCore/Insights/Wording/InsightsWording.h"

#include "DictationCore/Calendar/Calendar.h"
#include "DictationCore/Insights/Support/NumberFormat.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

// Built once, on the first call. Berlin has clock changes, and the 182 days up to 14 March 2026
// include the 25-hour day of 26 October 2025, so stepping by a fixed 24 hours would not match
// calendar days there.
const Calendar& calendar() {
    static const Calendar c = Calendar::gregorian(*TimeZone::named("Europe/Berlin"));
    return c;
}

// A summary with only the fields these tests need. Leaving out `wpm` means the speed is unknown,
// which differs from a speed of zero.
SessionSummary on(DayKey day, std::int64_t words, std::optional<double> wpm = std::nullopt) {
    SessionSummary s;
    s.dayKey = day;
    s.insertedWordCount = words;
    s.wordsPerMinute = wpm;
    s.bundleIdentifier = "org.gnome.TextEditor";
    return s;
}

// Both halves end on the same `today`: first one active day, then six with different counts, to
// show that the shades are relative to the user's own history.
TEST(InsightsSnapshot, AHistoryOfTodayOnlyAndTheHeatmapBands) {
    const DayKey today{2026, 3, 14};
    const std::vector<SessionSummary> summaries{on(today, 10, 120), on(today, 5)};
    // The numbers at the end are the typing baseline of 40 words a minute, 26 heatmap weeks, and
    // the seconds spent speaking, after the calendar.
    const auto s = InsightsSnapshot::make(summaries, {}, {}, DailyGoal::dictations(1), today, 40, 26, calendar(), 0);
    EXPECT_EQ(s.todayWords, 15);
    EXPECT_EQ(s.weekWords, 15);
    EXPECT_EQ(s.totalWords, 15);
    EXPECT_EQ(s.totalDictations, 2);
    // 26 weeks of 7 days give 182 cells. Days without dictations have a cell too, so the size
    // doesn't depend on the history.
    ASSERT_EQ(s.heatmap.size(), 182u);
    ASSERT_EQ(s.lastSevenDays.size(), 7u);
    EXPECT_EQ(s.heatmap.back().day, today);
    EXPECT_EQ(s.heatmap.back().shade, HeatmapShade::light) << "one counted day: both bands equal its count";
    // Cells run from oldest to newest and today is the last, so the first lies 181 days back.
    EXPECT_EQ(s.heatmap.front().day, (DayKey{2025, 9, 14}));
    // The second summary has no speed and is left out of the median instead of pulling it down as
    // a zero.
    EXPECT_EQ(s.medianWordsPerMinute, 120.0);

    // Counts per day 1..6: t = 2, bands at the 2nd and 4th smallest counts.
    std::vector<SessionSummary> spread;
    // Walks backwards from today: six dictations today, five yesterday, down to one five days ago.
    // The counts therefore rise with the date.
    DayKey day = today;
    for (int count = 6; count >= 1; --count, day = day.previous(calendar()))
        for (int i = 0; i < count; ++i) spread.push_back(on(day, 1));
    const auto b = InsightsSnapshot::make(spread, {}, {}, DailyGoal::dictations(1), today, 40, 26, calendar(), 0);
    const std::vector<HeatmapShade> expected{HeatmapShade::light,  HeatmapShade::light, HeatmapShade::medium,
                                             HeatmapShade::medium, HeatmapShade::dark,  HeatmapShade::dark};
    // Cell 181 is today, so 181 - 5 + i starts at cell 176, the day with one dictation. The band
    // limits are the counts 2 and 4: 1 and 2 are light, 3 and 4 medium, 5 and 6 dark. A count
    // equal to a limit belongs to the lower band.
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(b.heatmap[181 - 5 + i].shade, expected[i]) << i;
}

// Keeps two results apart that are easy to merge: a saving of zero is a value, while a missing
// typing baseline gives no value at all.
TEST(InsightsSnapshot, TimeSavedIsNeverNegativeAndNeedsABaseline) {
    const DayKey today{2026, 3, 14};
    // 1000 words at 40 a minute take 1500 s to type, less than the 1800 s spoken. The difference
    // of -300 s is raised to zero.
    const std::vector<SessionSummary> summaries{on(today, 1000)};
    const auto slow =
        InsightsSnapshot::make(summaries, {}, {}, DailyGoal::dictations(1), today, 40, 26, calendar(), 1800);
    ASSERT_TRUE(slow.timeSaved);
    EXPECT_EQ(*slow.timeSaved, Duration::zero());
    // A typing speed of 0 means no baseline, so no typing time can be worked out.
    const auto none = InsightsSnapshot::make(summaries, {}, {}, DailyGoal::dictations(1), today, 0, 26, calendar(), 0);
    EXPECT_FALSE(none.timeSaved);
    // Without a history the heatmap still has its full size, but there is no speed to take a
    // median of.
    const auto empty = InsightsSnapshot::make({}, {}, {}, DailyGoal::dictations(1), today, 40, 26, calendar(), 0);
    EXPECT_EQ(empty.heatmap.size(), 182u);
    EXPECT_FALSE(empty.medianWordsPerMinute);
}

// The figure is the time saved itself, in whole minutes cut rather than
// rounded: the typing and speaking minutes of the sentence under it are
// rounded each on their own, and their difference could read an hour for
// 3599 seconds.
TEST(InsightsSnapshot, TheTimeSavedFigureIsTheDurationSaved) {
    const DayKey today{2026, 3, 14};
    // 100 words at 40 words a minute: 150 s of typing, shown as 3 minutes;
    // 85 s of speaking, shown as 1 minute; 65 s saved.
    const std::vector<SessionSummary> summaries{on(today, 60), on(today, 40)};
    // The figure comes from 150 - 85 = 65 s, cut to 1 minute. Subtracting the two displayed
    // figures would give 3 - 1 = 2 minutes instead.
    const auto s = InsightsSnapshot::make(summaries, {}, {}, DailyGoal::dictations(1), today, 40, 26, calendar(), 85);
    EXPECT_EQ(s.typingMinutes, 3);
    EXPECT_EQ(s.speakingMinutes, 1);
    EXPECT_EQ(InsightsWording::timeSavedText(s.timeSaved), "1 min");

    struct Row {
        const char* name;
        std::optional<Duration> saved;
        std::optional<std::string> text;
    };
    // clang-format off
    const Row rows[] = {
        {"roundedApart",     seconds(65),      "1 min"},
        {"wholeMinutes",     seconds(120),     "2 min"},
        {"justUnderAnHour",  seconds(3599),    "59 min"},
        {"anHour",           seconds(3600),    "1 h 0 min"},
        {"hours",            seconds(12869),   "3 h 34 min"},
        {"underAMinute",     seconds(59),      "59 s"},
        {"speakingLonger",   Duration::zero(), "0 s"},
        {"noBaseline",       std::nullopt,     std::nullopt},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Below a minute the text is in seconds, below an hour in minutes, and from an hour on in
        // hours and minutes, with a zero minute kept. For example 12869 s is 3 h, then 2069 s or
        // 34 min, and the last 29 s are dropped. No duration gives no text, unlike a duration of
        // zero.
        EXPECT_EQ(InsightsWording::timeSavedText(row.saved), row.text);
    }
}

// Plain digits on the 24-hour clock, whatever the locale's clock.
TEST(InsightsWording, TheBusiestHourIsWrittenInPlainDigits) {
    // The end of the span is the hour plus one, wrapping at midnight: 23 gives "23 to 0", not "23
    // to 24".
    struct Row {
        std::int64_t hour;
        const char* text;
    };
    const Row rows[] = {{0, "0 to 1"}, {9, "9 to 10"}, {13, "13 to 14"}, {23, "23 to 0"}};
    for (const Row& row : rows) EXPECT_EQ(InsightsWording::busiestHourText(row.hour), row.text) << row.hour;
}

TEST(InsightsWording, CardsAndFigureRows) {
    using namespace InsightsWording;
    // An unknown speed still fills its place on the card, with an em dash.
    EXPECT_EQ(speedFigureText(std::nullopt, "en_US"), "\u2014");
    EXPECT_EQ(speedFigureText(141.5, "en_US"), "142");
    EXPECT_EQ(speedFigureText(141.49, "en_US"), "141");
    // The change is measured against the second number, last month: (150 - 100) / 100 is 50 %, but
    // (100 - 150) / 150 is only 33 %.
    EXPECT_EQ(totalWordsDetailLine({150, 100}, std::nullopt, 3, "en_US"), "50 % more than last month.");
    EXPECT_EQ(totalWordsDetailLine({100, 150}, std::nullopt, 3, "en_US"), "33 % less than last month.");
    // 99 / 200 is 49.5 %, which rounds to 50. Cutting would show 49.
    EXPECT_EQ(totalWordsDetailLine({101, 200}, std::nullopt, 3, "en_US"), "50 % less than last month.");
    // With no words in either month the sentence depends on the number of dictations, the third
    // argument.
    EXPECT_EQ(totalWordsDetailLine({0, 0}, std::nullopt, 0, "en_US"), "Nothing dictated yet.");
    EXPECT_EQ(totalWordsDetailLine({0, 0}, std::nullopt, 1, "en_US"), "All of it in one dictation so far.");
    EXPECT_EQ(fixesDetailLine(12, 30, "en_US"), "12 you corrected, 30 from your dictionary.");
    EXPECT_EQ(durationText(seconds(59)), "59 s");
    EXPECT_EQ(durationText(seconds(60)), "1 min");
    EXPECT_EQ(durationText(seconds(3599)), "59 min");
    EXPECT_EQ(durationText(seconds(3600)), "1 h 0 min");
    EXPECT_EQ(dictationCountPhrase(12345, DailyGoal::Kind::words, "en_US"), "12,345 words");
    EXPECT_EQ(dictationCountPhrase(1, DailyGoal::Kind::dictations, "en_US"), "1 dictation");
    EXPECT_EQ(milestoneTitle(Milestone::Kind::words, 10000, "en_US"), "10,000 words");
    EXPECT_EQ(voiceCardProgressLine(0, 2000, "en_US"),
              "Your voice card unlocks at 2,000 words. You have 0. 2,000 to go.");
    // Weekdays are numbered from 1 for Sunday to 7 for Saturday. A number outside gives no name
    // instead of wrapping round.
    EXPECT_EQ(weekdayNameForNumber(1, "en_US"), "Sunday");
    EXPECT_EQ(weekdayNameForNumber(7, "en_US"), "Saturday");
    EXPECT_EQ(weekdayNameForNumber(8, "en_US"), std::nullopt);
    // Each part of the line can be missing. An app alone starts the sentence with a capital "In",
    // and with no part at all there is no line.
    EXPECT_EQ(peakTimeLine(std::nullopt, std::nullopt, std::string("Mail"), "en_US"), "In Mail");
    EXPECT_EQ(peakTimeLine(std::nullopt, std::nullopt, std::nullopt, "en_US"), std::nullopt);
    // Weekday 3 is Tuesday, and hour 15 follows the locale's clock here, unlike busiestHourText.
    // The space before PM is a narrow no-break space, so a plain space in the expected text would
    // fail.
    EXPECT_EQ(peakTimeLine(3, 15, std::string("Mail"), "en_US"), "Tuesday at 3\u202fPM, in Mail");
    EXPECT_EQ(correctedWordsEmptySentence("right alt and shift"),
              "Nothing corrected yet. Correct a word with right alt and shift, or fix one in History, and it shows up "
              "here.");
}

// Zero takes the plural, and the digits are grouped for the locale.
TEST(NumberFormat, ACountTakesItsNounInTheSingularOnlyForOne) {
    EXPECT_EQ(NumberFormat::counted(1, "minute", "minutes", "en_US"), "1 minute");
    EXPECT_EQ(NumberFormat::counted(0, "minute", "minutes", "en_US"), "0 minutes");
    EXPECT_EQ(NumberFormat::counted(1250, "word", "words", "en_US"), "1,250 words");
}

// The status sentence has two forms, one for starting a streak and one for keeping a streak at
// risk, and both depend on what is left of today's goal.
TEST(InsightsWording, StreakSentences) {
    using namespace InsightsWording;
    InsightsFacts facts = InsightsFacts::empty(DayKey{2026, 3, 14});
    EXPECT_EQ(streakTitle(facts, "en_US"), "No streak right now");
    EXPECT_EQ(streakStatusSentence(facts, false, "en_US"), "One dictation today starts a new one.");
    facts.streak.current = 1000;
    facts.streak.longest = 1000;
    facts.totalDictations = 5000;
    EXPECT_EQ(streakTitle(facts, "en_US"), "1,000 day streak");
    // The title groups the digits as "1,000", while the streak length inside this sentence stays
    // plain as "1000-day".
    EXPECT_EQ(streakStatusSentence(facts, true, "en_US"), "Your 1000-day streak needs one dictation before midnight.");
    // Without a streak, or with one at risk, the sentence says what today
    // still needs, in the goal's kind: after dictations that did not reach it,
    // "one dictation" would be untrue.
    struct Row {
        const char* name;
        DailyGoal goal;
        std::int64_t dictations, words, current;
        bool atRisk;
        const char* sentence;
    };
    // clang-format off
    const Row rows[] = {
        {"smallestGoalNothingYet",  DailyGoal::dictations(1), 0,  0,   0,  false, "One dictation today starts a new one."},
        {"wordGoalAfterThirteen",   DailyGoal::words(500),    13, 125, 0,  false, "A new streak starts with 375 more words today."},
        {"wordGoalNothingYet",      DailyGoal::words(500),    0,  0,   0,  false, "A new streak starts with 500 words today."},
        {"oneWordLeft",             DailyGoal::words(500),    9,  499, 0,  false, "A new streak starts with 1 more word today."},
        {"dictationGoalTwoLeft",    DailyGoal::dictations(5), 3,  40,  0,  false, "A new streak starts with 2 more dictations today."},
        {"atRiskOneLeft",           DailyGoal::dictations(5), 4,  40,  12, true,  "Your 12-day streak needs 1 more dictation before midnight."},
        {"atRiskWords",             DailyGoal::words(200),    2,  50,  12, true,  "Your 12-day streak needs 150 more words before midnight."},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Copies the facts so that no row sees the goal, totals or streak of the row before.
        InsightsFacts f = facts;
        f.streak.goal = row.goal;
        f.streak.todayTotals = DayTotals{row.dictations, row.words};
        f.streak.current = row.current;
        // What is left is the goal minus today's total in the goal's own unit: 500 - 125 = 375
        // words, however many dictations they took. "more" appears once today's total is above
        // zero, and the noun follows the amount left, so 499 of 500 leaves "1 more word".
        EXPECT_EQ(streakStatusSentence(f, row.atRisk, "en_US"), row.sentence);
    }
    EXPECT_EQ(longestStreakLine(0, "en_US"), "Longest streak \u2022 0 days");
    EXPECT_EQ(longestStreakLine(1, "en_US"), "Longest streak \u2022 1 day");
    StreakSummary goal = StreakSummary::empty(DayKey{2026, 3, 14});
    EXPECT_EQ(goalProgressLine(goal, "en_US"), "No dictation yet today");
    goal.goal = DailyGoal::words(1);
    // The noun agrees with the goal, not with the progress: "0 of 1 word", although zero by itself
    // would take the plural.
    EXPECT_EQ(goalProgressLine(goal, "en_US"), "0 of 1 word today");
    goal.goal = DailyGoal::words(500);
    goal.todayTotals.words = 120;
    EXPECT_EQ(goalProgressLine(goal, "en_US"), "120 of 500 words today");
}

// For goalMet the value is the streak length, and 0 and 1 both fall back to the plain sentence
// because "Day 1 in a row" would say little. Word counts are grouped by locale, but the speed of
// 1180 is written in plain digits.
TEST(InsightsWording, MomentSentences) {
    using K = InsightsMoment::Kind;
    // clang-format off
    const struct { K kind; std::int64_t value; const char* sentence; } rows[] = {
        {K::goalMet,          1,     "Today's goal is done."},
        {K::goalMet,          0,     "Today's goal is done."},
        {K::goalMet,          12,    "Day 12 in a row."},
        {K::restDayEarned,    7,     "Seven days in a row. You have earned a rest day."},
        {K::bestDayEver,      1,     "Your best day so far. 1 word."},
        {K::bestDayEver,      2450,  "Your best day so far. 2,450 words."},
        {K::fastestThisWeek,  1180,  "Your fastest dictation this week. 1180 words a minute."},
        {K::roundNumberToday, 10000, "10,000 words today."},
        {K::longestThisWeek,  1,     "Your longest dictation this week. 1 word."},
        {K::longestThisWeek,  1340,  "Your longest dictation this week. 1,340 words."},
    };
    // clang-format on
    for (const auto& row : rows) {
        // These rows have no name of their own, so a failure is labelled with the kind and value.
        SCOPED_TRACE(std::string(caseName(row.kind)) + " " + std::to_string(row.value));
        EXPECT_EQ(InsightsWording::momentSentence(row.kind, row.value, "en_US"), row.sentence);
    }
}

// The line is chosen in order: no streak gives no line, even if marked at risk; then a streak at
// risk gives the warning; otherwise the streak length is followed by today's state.
TEST(InsightsWording, StreakMenuLines) {
    const DayKey today{2026, 3, 14};
    struct Row {
        const char* name;
        std::int64_t current;
        std::int64_t dictationsToday; // against a goal of 2 dictations
        bool restDay;
        std::optional<InsightsMoment> moment;
        bool atRisk;
        std::optional<std::string> line;
    };
    // A moment replaces "Today is done." only once the goal is met. With one of two dictations
    // made, the same moment is held back and the line says what is still to go.
    const InsightsMoment best{InsightsMoment::Kind::bestDayEver, 1200};
    const InsightsMoment goalMet{InsightsMoment::Kind::goalMet, 4};
    // clang-format off
    const Row rows[] = {
        {"noStreak",          0,    0, false, std::nullopt, false, std::nullopt},
        {"noStreakAtRisk",    0,    0, false, std::nullopt, true,  std::nullopt},
        {"atRiskPlainDigits", 1000, 0, false, std::nullopt, true,  "Your 1000-day streak needs 2 dictations before midnight."},
        {"atRiskOneDue",      12,   1, false, std::nullopt, true,  "Your 12-day streak needs one dictation before midnight."},
        {"oneDayNothingYet",  1,    0, false, std::nullopt, false, "1 day in a row. Nothing yet today."},
        {"halfWayIsNotNothing", 4,  1, false, std::nullopt, false, "4 days in a row. 1 more dictation to go today."},
        {"restDay",           4,    0, true,  std::nullopt, false, "4 days in a row. Today is a rest day."},
        {"done",              4,    2, false, std::nullopt, false, "4 days in a row. Today is done."},
        {"doneWithMoment",    1200, 3, false, best,         false, "1200 days in a row. Your best day so far. 1,200 words."},
        {"goalMetMoment",     4,    2, false, goalMet,      false, "4 days in a row. Day 4 in a row."},
        {"momentBeforeGoal",  4,    1, false, best,         false, "4 days in a row. 1 more dictation to go today."},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        StreakSummary streak = StreakSummary::empty(today);
        streak.current = row.current;
        streak.goal = DailyGoal::dictations(2);
        streak.todayTotals.dictations = row.dictationsToday;
        // A rest day is recorded as today's date in the set. It takes the place of "Nothing yet
        // today." although no dictation was made.
        if (row.restDay) streak.restDays.insert(today);
        // The streak length stays in plain digits while the moment's word count is grouped, so one
        // line can hold both "1200 days" and "1,200 words".
        EXPECT_EQ(InsightsWording::streakMenuLine(streak, row.moment, row.atRisk, "en_US"), row.line);
    }
}

} // namespace
} // namespace quillotte
