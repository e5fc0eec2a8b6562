/*
 * Checks the facts derived from a session history, the word counts behind them, and the single
 * moment reported for a new dictation. InsightsFacts::make takes the sessions, corrections, goal,
 * today and calendar, and returns a snapshot that must be made again once the history changes.
 * InsightsMoments::moment gets the latest dictation separately from the earlier ones and picks at
 * most one moment. Days are offsets from one fixed Wednesday and weeks begin on Monday.
 */
#include "DictationCore/Insights/Facts/InsightsFacts.h"
#include "DictationCore/Insights/Facts/InsightsMoments.h"
#include "DictationCore/Insights/Summaries/WordStatistics.h"
#include "DictationCore/Text/Words/Stopwords.h"
#include "InsightsFixtures.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

using testing::dictation;
using testing::shifted;

// Serves as today in most tests. Its week runs from Monday 10 March to Sunday 16 March, which puts
// it at index 2 of the strip.
const DayKey wednesday{2025, 3, 12};
const std::vector<CorrectionSpan> noCorrections;

TEST(InsightsFacts, NoHistoryOnAWednesday) {
    const auto facts = InsightsFacts::make({}, noCorrections, DailyGoal::dictations(1), wednesday, testing::utcCalendar());
    EXPECT_EQ(facts.streak.current, 0);
    EXPECT_EQ(facts.totalWords, 0);
    EXPECT_EQ(facts.totalDictations, 0);
    // The strip covers the full week even without sessions, including days still to come.
    ASSERT_EQ(facts.weekStrip.size(), 7u);
    EXPECT_EQ(facts.weekStrip.front().day, (DayKey{2025, 3, 10}));
    EXPECT_EQ(facts.weekStrip.back().day, (DayKey{2025, 3, 16}));
    for (std::size_t i = 0; i < 7; ++i) {
        const auto& day = facts.weekStrip[i];
        // Today is neither past nor future: index 2 is today, and only 3 to 6 are future.
        EXPECT_EQ(day.isToday, i == 2) << i;
        EXPECT_EQ(day.isFuture, i > 2) << i;
        EXPECT_EQ(day.fraction, 0) << i;
        EXPECT_EQ(day.totals, DayTotals{}) << i;
    }
    EXPECT_EQ(facts.nextStreakMilestone, (Milestone{Milestone::Kind::streak, 3}));
    EXPECT_EQ(facts.nextWordMilestone, (Milestone{Milestone::Kind::words, 1000}));
    EXPECT_TRUE(facts.reachedMilestones.empty());
    EXPECT_EQ(facts.week.thisWeek.weekStart, (DayKey{2025, 3, 10}));
    EXPECT_EQ(facts.week.lastWeek.weekStart, (DayKey{2025, 3, 3}));
    // No history is not a first day; that needs a dictation made today.
    EXPECT_FALSE(facts.isFirstDay());
}

TEST(InsightsFacts, EmptyFactsBeforeHistoryLoads) {
    // No calendar is passed here, and both weeks carry the current Monday. Code that needs the
    // real start of last week must use make.
    const auto facts = InsightsFacts::empty(wednesday);
    EXPECT_EQ(facts.streak, StreakSummary::empty(wednesday));
    EXPECT_TRUE(facts.weekStrip.empty());
    EXPECT_EQ(facts.week.thisWeek, (WeekTotals{DayKey{2025, 3, 10}, 0, 0, 0}));
    EXPECT_EQ(facts.week.lastWeek, (WeekTotals{DayKey{2025, 3, 10}, 0, 0, 0}));
    EXPECT_EQ(facts.nextStreakMilestone, std::nullopt);
}

TEST(InsightsFacts, StripStartsOnMondayAndEndsOnSunday) {
    const DayKey monday{2025, 3, 10};
    const auto onMonday = InsightsFacts::make({}, noCorrections, DailyGoal::dictations(1), monday, testing::utcCalendar());
    EXPECT_EQ(onMonday.weekStrip.front().day, monday);
    EXPECT_TRUE(onMonday.weekStrip.front().isToday);
    EXPECT_EQ(onMonday.week.lastWeek.weekStart, (DayKey{2025, 3, 3}));
    const DayKey sunday{2025, 3, 16};
    const auto onSunday = InsightsFacts::make({}, noCorrections, DailyGoal::dictations(1), sunday, testing::utcCalendar());
    EXPECT_EQ(onSunday.weekStrip.front().day, monday);
    // Sunday closes the week that began six days earlier instead of opening a new one.
    EXPECT_TRUE(onSunday.weekStrip.back().isToday);
    EXPECT_FALSE(onSunday.weekStrip.back().isFuture);
}

TEST(InsightsFacts, ReachedFollowsTheLongestStreakNextFollowsTheCurrent) {
    std::vector<SessionSummary> s;
    // Both offsets are included, so -40 to -21 is 20 days and -6 to 0 is 7. The two weeks between
    // them are too long a gap for the streak to survive.
    testing::addDays(s, wednesday, -40, -21); // 20 days
    testing::addDays(s, wednesday, -6, 0);    // 7 days
    const auto facts = InsightsFacts::make(s, noCorrections, DailyGoal::dictations(1), wednesday, testing::utcCalendar());
    EXPECT_EQ(facts.streak.current, 7);
    EXPECT_EQ(facts.streak.longest, 20);
    // Reached milestones follow the longest streak, so 20 days give 3, 7 and 14. The next one is
    // the first above the current 7, which is 14 again although it was reached before.
    const std::vector<Milestone> streaks{{Milestone::Kind::streak, 3}, {Milestone::Kind::streak, 7},
                                         {Milestone::Kind::streak, 14}};
    EXPECT_EQ(facts.reachedMilestones, streaks);
    EXPECT_EQ(facts.nextStreakMilestone, (Milestone{Milestone::Kind::streak, 14}));
    EXPECT_EQ(facts.totalDictations, 27);
    // 27 sessions of 10 words each, the helper's default length.
    EXPECT_EQ(facts.totalWords, 270);
}

TEST(InsightsFacts, WordsGoalFractionsAndRestDaysInTheStrip) {
    std::vector<SessionSummary> s;
    // Offsets -9 to -3 are Monday the 3rd to Sunday the 9th. Those seven days earn the rest day
    // that covers the missed Monday below.
    testing::addDays(s, wednesday, -9, -3, 500); // seven goal-met days ending last Sunday
    s.push_back(dictation(shifted(wednesday, -1), 500)); // Monday missed, bridged by the rest day; Tuesday met
    s.push_back(dictation(wednesday, 250));
    auto facts = InsightsFacts::make(s, noCorrections, DailyGoal::words(500), wednesday, testing::utcCalendar());
    // A rest day keeps the streak going without counting as a day on which the goal was met, so
    // the two flags must be read separately.
    EXPECT_TRUE(facts.weekStrip[0].isRestDay);
    EXPECT_FALSE(facts.weekStrip[0].isGoalMet);
    // 250 of 500 words is 0.5. With 800 words the plain ratio would be 1.6, but the fraction stops
    // at 1.0.
    EXPECT_EQ(facts.weekStrip[2].fraction, 0.5);
    EXPECT_FALSE(facts.weekStrip[2].isGoalMet);
    s.back().insertedWordCount = 800;
    facts = InsightsFacts::make(s, noCorrections, DailyGoal::words(500), wednesday, testing::utcCalendar());
    EXPECT_EQ(facts.weekStrip[2].fraction, 1.0);
    EXPECT_TRUE(facts.weekStrip[2].isGoalMet);
}

TEST(InsightsFacts, NextMilestonesAtTheTop) {
    std::vector<SessionSummary> s{dictation(wednesday, 999'999)};
    EXPECT_EQ(InsightsFacts::make(s, noCorrections, DailyGoal::dictations(1), wednesday, testing::utcCalendar())
                  .nextWordMilestone,
              (Milestone{Milestone::Kind::words, 1000000}));
    // Exactly one million counts as reached, and since no higher word milestone follows, next
    // becomes nullopt.
    s.front().insertedWordCount = 1'000'000;
    EXPECT_EQ(InsightsFacts::make(s, noCorrections, DailyGoal::dictations(1), wednesday, testing::utcCalendar())
                  .nextWordMilestone,
              std::nullopt);
}

TEST(InsightsFacts, FirstDay) {
    std::vector s{dictation(wednesday)};
    EXPECT_TRUE(InsightsFacts::make(s, noCorrections, DailyGoal::dictations(1), wednesday, testing::utcCalendar())
                    .isFirstDay());
    // With Thursday as today, the Wednesday session is earlier history, so it is no longer the
    // first day.
    const DayKey thursday = shifted(wednesday, 1);
    s.push_back(dictation(thursday));
    EXPECT_FALSE(InsightsFacts::make(s, noCorrections, DailyGoal::dictations(1), thursday, testing::utcCalendar())
                     .isFirstDay());
}

// Sets just the text before and after a correction; the other fields keep their defaults.
CorrectionSpan span(std::string before, std::string after = "") {
    CorrectionSpan s;
    s.before = std::move(before);
    s.after = std::move(after);
    return s;
}

TEST(InsightsFacts, MostCorrectedWordsFromWhatWasInserted) {
    // Words are counted from the text before the correction, ignoring case: "Teh teh" gives teh 2
    // and "colour colour" gives colour 2. Neither "the" nor "I" appears in the result. Equal
    // counts are listed alphabetically.
    const std::vector spans{span("Teh teh the", "The"), span("I", "i"), span("colour colour", "color color")};
    const auto facts = InsightsFacts::make({}, spans, DailyGoal::dictations(1), wednesday, testing::utcCalendar());
    EXPECT_EQ(facts.mostCorrectedWords, (std::vector<WordCount>{{"colour", 2}, {"teh", 2}}));

    // There are six distinct words for five places. Zeta leads with 2, and the others tie at 1 in
    // alphabetical order, so gamma drops out.
    const std::vector many{span("alpha beta gamma delta epsilon zeta"), span("zeta")};
    EXPECT_EQ(InsightsFacts::topCorrectedWords(many, 5, Stopwords::words()),
              (std::vector<WordCount>{{"zeta", 2}, {"alpha", 1}, {"beta", 1}, {"delta", 1}, {"epsilon", 1}}));
    // A negative limit gives an empty list and must not be turned into a huge unsigned size.
    EXPECT_TRUE(InsightsFacts::topCorrectedWords(many, -1, Stopwords::words()).empty());
}

TEST(WordStatistics, MostFrequentAndMostCorrectedWord) {
    const std::vector<std::string> texts{"The the THE cat", "cat a"};
    // Counts run across all texts, so cat gets one from each. With "the" as a stop word, its three
    // uses are left out.
    EXPECT_EQ(Statistics::mostFrequentWord(texts, {"the"}), (WordCount{"cat", 2}));
    EXPECT_EQ(Statistics::mostFrequentWord(std::vector<std::string>{"beta alpha"}, {}), (WordCount{"alpha", 1}));
    // Single letters are not counted as words, even with an empty stop word list.
    EXPECT_EQ(Statistics::mostFrequentWord(std::vector<std::string>{"a I"}, {}), std::nullopt);
    // Composed and decomposed spellings are one word.
    EXPECT_EQ(Statistics::mostFrequentWord(std::vector<std::string>{"caf\u00e9 cafe\u0301 tea"}, {}),
              (WordCount{"caf\u00e9", 2}));
    const std::vector spans{span("Their", "There")};
    EXPECT_EQ(Statistics::mostCorrectedWord(spans, Stopwords::words()), std::nullopt); // "their" is a stop word
    EXPECT_EQ(Statistics::mostCorrectedWord(spans, {}), (WordCount{"their", 1}));
}

// ---- Moments ----

class Moments : public ::testing::Test {
protected:
    // The history before the dictation under test. GoogleTest creates a fresh fixture for each
    // test, so it starts empty, and tests change it between calls to set up the next case.
    std::vector<SessionSummary> earlier;
    // `latest` must not be in `earlier` already, since its words and its day are added to that
    // history. The default goal is met by the first dictation of a day.
    std::optional<InsightsMoment> moment(const SessionSummary& latest, const DailyGoal& goal = DailyGoal::dictations(1)) {
        return InsightsMoments::moment(latest, earlier, goal, testing::utcCalendar());
    }
    static InsightsMoment m(InsightsMoment::Kind kind, std::int64_t value) { return {kind, value}; }
};

using K = InsightsMoment::Kind;

TEST_F(Moments, GoalAndRestDay) {
    // Six earlier days plus today make a streak of 7. The rest day is reported instead of the goal
    // that was met by the same dictation.
    testing::addDays(earlier, wednesday, -6, -1);
    EXPECT_EQ(moment(dictation(wednesday)), m(K::restDayEarned, 7));
    earlier.clear();
    testing::addDays(earlier, wednesday, -7, -1);
    EXPECT_EQ(moment(dictation(wednesday)), m(K::goalMet, 8));
    earlier.clear();
    // Eight days, five days and today make 14; the bridged day itself is not counted. The value is
    // a multiple of seven, but the moment is still goalMet, so the streak length alone does not
    // earn a rest day.
    testing::addDays(earlier, wednesday, -14, -7); // eight days
    testing::addDays(earlier, wednesday, -5, -1);  // a bridged gap, then five days
    EXPECT_EQ(moment(dictation(wednesday)), m(K::goalMet, 14));
    // The second dictation of the day earns no goal moment.
    earlier.push_back(dictation(wednesday));
    // No moment at all would also be right here, so value_or supplies a kind other than goalMet to
    // compare with.
    EXPECT_NE(moment(dictation(wednesday)).value_or(m(K::longestThisWeek, 0)).kind, K::goalMet);
}

TEST_F(Moments, WordsGoalCrossedOnce) {
    earlier.push_back(dictation(wednesday, 450));
    // 450 + 60 = 510 crosses 500, and the goal wins over the round number 500 passed at the same
    // time. The value is the streak, here 1. Once 510 is in the history, 5 more words cross
    // nothing.
    EXPECT_EQ(moment(dictation(wednesday, 60), DailyGoal::words(500)), m(K::goalMet, 1));
    earlier.push_back(dictation(wednesday, 60));
    EXPECT_EQ(moment(dictation(wednesday, 5), DailyGoal::words(500)), std::nullopt);
}

TEST_F(Moments, BestDayEver) {
    earlier.push_back(dictation(shifted(wednesday, -10), 900));
    earlier.push_back(dictation(wednesday, 850));
    // 850 + 100 = 950 beats the earlier best of 900. Afterwards today already holds the record at
    // 950, so going on to 990 is not reported again.
    EXPECT_EQ(moment(dictation(wednesday, 100)), m(K::bestDayEver, 950));
    earlier.push_back(dictation(wednesday, 100));
    EXPECT_EQ(moment(dictation(wednesday, 40)), std::nullopt);
    // Passing 1,000 is a round number, not a new best day: today already was the best.
    EXPECT_EQ(moment(dictation(wednesday, 50)), m(K::roundNumberToday, 1000));
    // No other day: never the best day.
    earlier = {dictation(wednesday, 10)};
    EXPECT_EQ(moment(dictation(wednesday, 20)), std::nullopt);
}

TEST_F(Moments, FastestAndLongestNeedThreeEarlierThisWeek) {
    // The 5000-word session twenty days back keeps best-day moments out of this test and, being in
    // another week, does not count towards the three sessions needed.
    const DayKey monday{2025, 3, 10};
    earlier = {dictation(shifted(wednesday, -20), 5000), dictation(monday, 40, 120.0), dictation(monday, 40, 135.0),
               dictation(wednesday, 40, 150.0)};
    // 160.4 beats this week's 150 and is reported rounded as 160. Equalling 150 is not enough, and
    // neither is a much faster pace over just 29 words.
    EXPECT_EQ(moment(dictation(wednesday, 40, 160.4)), m(K::fastestThisWeek, 160));
    EXPECT_EQ(moment(dictation(wednesday, 40, 150.0)), std::nullopt);
    EXPECT_EQ(moment(dictation(wednesday, 29, 400.0)), std::nullopt);
    // Removes one Monday session, leaving two this week. Today's total would be 40 + 400 = 440,
    // below the first round number, so no other moment hides the result.
    earlier.erase(earlier.begin() + 1);
    EXPECT_EQ(moment(dictation(wednesday, 400, 400.0)), std::nullopt);
}

TEST_F(Moments, RoundNumbersReportTheHighestPassed) {
    earlier = {dictation(shifted(wednesday, -1), 5000), dictation(wednesday, 480)};
    // 480 + 1620 = 2100 passes 500, 1000 and 2000 in one step, and just the highest is reported.
    EXPECT_EQ(moment(dictation(wednesday, 1620)), m(K::roundNumberToday, 2000));
    // Today stood at exactly 500 before, so that number was already reached and 560 passes nothing
    // new.
    earlier = {dictation(shifted(wednesday, -1), 5000), dictation(wednesday, 500)};
    EXPECT_EQ(moment(dictation(wednesday, 60)), std::nullopt);
}

TEST_F(Moments, LongestThisWeek) {
    earlier = {dictation(shifted(wednesday, -30), 5000), dictation(wednesday, 40, 100.0), dictation(wednesday, 80, 110.0),
               dictation(wednesday, 120, 120.0)};
    // The new length must exceed this week's 120; 121 does and 120 does not. A pace of 90, below
    // the earlier ones, rules out a fastest moment.
    EXPECT_EQ(moment(dictation(wednesday, 121, 90.0)), m(K::longestThisWeek, 121));
    EXPECT_EQ(moment(dictation(wednesday, 120, 90.0)), std::nullopt);
}

TEST_F(Moments, FirstDictationEver) {
    // 600 words miss the goal of 1000, so the round number 500 is reported. With no other day to
    // compare, there is no best day. The next case meets the default goal at once and gives a
    // streak of 1.
    EXPECT_EQ(moment(dictation(wednesday, 600), DailyGoal::words(1000)), m(K::roundNumberToday, 500));
    EXPECT_EQ(moment(dictation(wednesday, 10)), m(K::goalMet, 1));
}

} // namespace
} // namespace quillotte
