/*
 * Checks the daily goal, the streak of days that meet it and the reminder sent when a streak is
 * about to end. Streak::dayTotals() folds sessions into totals per day, Streak::summary() walks
 * those totals against a DailyGoal, and StreakReminder::plan() reads the summary to decide whether
 * and when to fire. Seven goal-met days in a streak earn a rest day, at most one is held, and it
 * covers one missed day without adding to the count. Days and times are fixed values, so the
 * results do not depend on the clock.
 */
#include "DictationCore/Insights/Goals/DailyGoal.h"
#include "DictationCore/Insights/Goals/Streak.h"
#include "DictationCore/Insights/Goals/StreakReminder.h"
#include "InsightsFixtures.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

using testing::shifted;

TEST(DailyGoal, TargetsBelowOneCountAsOne) {
    // Equality goes by the effective target: a goal made with 0 equals one made with 1.
    EXPECT_EQ(DailyGoal::make(DailyGoal::Kind::words, 0), DailyGoal::words(1));
    EXPECT_EQ(DailyGoal::make(DailyGoal::Kind::dictations, -5), DailyGoal::dictations(1));
    EXPECT_EQ(DailyGoal::make(DailyGoal::Kind::words, 250), DailyGoal::words(250));
    // The same number in another kind is another goal.
    EXPECT_NE(DailyGoal::dictations(5), DailyGoal::words(5));
    EXPECT_EQ(DailyGoal::dictations(0).target(), 1);
    // The number as given is kept beside the effective target, so target() raises it to 1 while
    // rawTarget() still answers 0.
    EXPECT_EQ(DailyGoal::dictations(0).rawTarget(), 0);
    EXPECT_EQ(DailyGoal::words(3).kind(), DailyGoal::Kind::words);
}

// One goal measured against one day. Totals hold dictations first, then words, and the goal's kind
// picks which of them counts.
struct ProgressRow {
    const char* name;
    DailyGoal goal;
    DayTotals totals;
    std::int64_t progress;
    bool met;
    double fraction;
    std::int64_t remaining;
};

// clang-format off
const ProgressRow kProgressRows[] = {
    {"twoOfThree",      DailyGoal::dictations(3), {2, 900}, 2, false, 2.0 / 3, 1},
    {"threeOfThree",    DailyGoal::dictations(3), {3, 0},   3, true,  1.0,     0},
    {"sevenOfThree",    DailyGoal::dictations(3), {7, 0},   7, true,  1.0,     0},
    {"zeroWordsGoal",   DailyGoal::words(0),      {0, 0},   0, false, 0.0,     1},
    {"oneWordZeroGoal", DailyGoal::words(0),      {0, 1},   1, true,  1.0,     0},
    {"halfOfWords",     DailyGoal::words(500),    {10, 250},250, false, 0.5,   250},
    {"negativeWords",   DailyGoal::words(500),    {1, -20}, -20, false, 0.0,   520},
};
// clang-format on

class GoalProgress : public ::testing::TestWithParam<ProgressRow> {};
TEST_P(GoalProgress, Measures) {
    const auto& row = GetParam();
    // Progress is the raw count and may pass the target or be negative, while fraction stays
    // within 0 and 1. With 7 of 3 dictations progress is 7, fraction 1 and remaining 0; with -20
    // of 500 words fraction is 0 and remaining 520.
    EXPECT_EQ(row.goal.progress(row.totals), row.progress);
    // A target of 0 counts as 1, so a day without words has not met it and still has one word to
    // go.
    EXPECT_EQ(row.goal.isMet(row.totals), row.met);
    EXPECT_NEAR(row.goal.fraction(row.totals), row.fraction, 1e-9);
    EXPECT_EQ(row.goal.remaining(row.totals), row.remaining);
}
INSTANTIATE_TEST_SUITE_P(DailyGoal, GoalProgress, ::testing::ValuesIn(kProgressRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DailyGoal, KindRawValuesAreExact) {
    EXPECT_EQ(fromRawValue<DailyGoal::Kind>("words"), DailyGoal::Kind::words);
    // Matching is by exact text: another case or a missing letter gives nullopt.
    EXPECT_EQ(fromRawValue<DailyGoal::Kind>("Words"), std::nullopt);
    EXPECT_EQ(fromRawValue<DailyGoal::Kind>("word"), std::nullopt);
    EXPECT_EQ(rawValue(DailyGoal::Kind::dictations), "dictations");
}

// ---- Streaks ----

const DayKey today{2025, 3, 12}; // a Wednesday

// Days as offsets from today, each with one dictation of 10 words.
struct StreakRow {
    const char* name;
    std::vector<int> days;
    // Goal-met days in the streak still alive today. A day covered by a rest day is not counted.
    std::int64_t current;
    // The longest streak up to today, counted the same way; days after today are ignored.
    std::int64_t longest;
    // Missed days that the current streak bridged, again as offsets. It is empty once the streak
    // has broken, even if a rest day was spent before the break.
    std::vector<int> restDays;
    // Either 0 or 1: twenty days in a row still leave a single rest day in hand.
    std::int64_t restDaysAvailable;
    // Goal-met days still needed for the next rest day. It runs from 7 downwards and is 0 while
    // one is held, so three days in a row leave 4.
    std::int64_t daysUntilRestDay;
    // The last goal-met day of the longest streak. When two are equally long the earlier one
    // stays, so a later streak has to be strictly longer to replace it.
    std::optional<int> longestStreakEnd;
};

// Both ends are included: range(-2, 0) gives the three days -2, -1 and 0.
std::vector<int> range(int from, int to) {
    std::vector<int> days;
    for (int d = from; d <= to; ++d) days.push_back(d);
    return days;
}
// Appends b to its own copy of a without sorting. The order does not matter here, because the days
// end up as keys of a map.
std::vector<int> join(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// clang-format off
const StreakRow kStreakRows[] = {
    {"noHistory",                 {},                                   0, 0, {},     0, 7, std::nullopt},
    {"onlyFutureDays",            {1, 2},                               0, 0, {},     0, 7, std::nullopt},
    {"threeDaysEndingToday",      range(-2, 0),                         3, 3, {},     0, 4, 0},
    {"todayUnmetStillOpen",       range(-2, -1),                        2, 2, {},     0, 5, -1},
    {"sevenDaysTodayUnmet",       range(-7, -1),                        7, 7, {0},    0, 7, -1},
    {"sevenDaysAndToday",         range(-8, 0),                         9, 9, {},     1, 0, 0},
    {"eightDaysEndingToday",      range(-7, 0),                         8, 8, {},     1, 0, 0},
    {"restDayBridgesOneGap",      join(range(-10, -4), range(-2, 0)),  10, 10, {-3},  0, 4, 0},
    {"twoGapsBreak",              range(-10, -4),                       0, 7, {},     0, 7, -4},
    {"twentyDaysBankOnlyOne",     range(-19, 0),                       20, 20, {},    1, 0, 0},
    {"fourteenThenTwoGaps",       range(-16, -3),                       0, 14, {},    0, 7, -3},
    {"equalStreaksKeepEarlierEnd",join(range(-12, -8), range(-5, -1)), 5, 5, {},     0, 2, -8},
    {"gapAfterBreakIsJumped",     join(range(-400, -395), range(-1, 0)), 2, 6, {},    0, 5, -395},
    {"restTodayAfterBridgedGap",  join(range(-16, -9), range(-7, -1)), 15, 15, {-8, 0}, 0, 7, -1},
    {"futureDaysIgnored",         join(range(-2, 0), {1, 2, 3}),        3, 3, {},     0, 4, 0},
};
// clang-format on

class StreakWalk : public ::testing::TestWithParam<StreakRow> {};
// Seven days from -10 to -4 earn a rest day, which covers the gap at -3; with -2 to 0 that makes a
// streak of 10, not 11. If -2 is missed as well, nothing is left to cover it and the current
// streak is 0. After the bridge the count towards the next rest day begins anew, so the three days
// since leave 4 to go.
TEST_P(StreakWalk, Summarises) {
    const auto& row = GetParam();
    std::vector<SessionSummary> summaries;
    for (const int d : row.days) summaries.push_back(testing::dictation(shifted(today, d)));
    const auto s = Streak::summary(Streak::dayTotals(summaries), DailyGoal::dictations(1), today, testing::utcCalendar());
    EXPECT_EQ(s.current, row.current);
    EXPECT_EQ(s.longest, row.longest);
    // An ordered set, so that the last element read below is the latest rest day however the row
    // lists them.
    std::set<DayKey> rest;
    for (const int d : row.restDays) rest.insert(shifted(today, d));
    EXPECT_EQ(s.restDays, rest);
    EXPECT_EQ(s.restDaysAvailable, row.restDaysAvailable);
    EXPECT_EQ(s.daysUntilRestDay, row.daysUntilRestDay);
    EXPECT_EQ(s.lastRestDay, rest.empty() ? std::nullopt : std::optional<DayKey>(*rest.rbegin()));
    EXPECT_EQ(s.longestStreakEnd,
              row.longestStreakEnd ? std::optional<DayKey>(shifted(today, *row.longestStreakEnd)) : std::nullopt);
    // The streak's goal-met days are exactly `current` days, all on or before today.
    EXPECT_EQ(static_cast<std::int64_t>(s.streakDays.size()), s.current);
    // Seven days up to yesterday earn a rest day that covers an unmet today at once, so today
    // itself can be among the rest days.
    EXPECT_EQ(s.isTodayRestDay(), rest.contains(today));
}
INSTANTIATE_TEST_SUITE_P(Streak, StreakWalk, ::testing::ValuesIn(kStreakRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Streak, DayTotalsAddDictationsAndWords) {
    const DayKey d{2025, 3, 5};
    const auto totals = Streak::dayTotals(std::vector{testing::dictation(d, 10), testing::dictation(d, 5)});
    // Two sessions on one day merge into a single entry: two dictations, 10 + 5 words.
    EXPECT_EQ(totals.at(d), (DayTotals{2, 15}));
    EXPECT_EQ(totals.size(), 1u);
}

TEST(Streak, EmptySummary) {
    const auto s = StreakSummary::empty(today);
    // The ready-made empty summary has to equal what the full walk gives for no history and a goal
    // of one dictation, or the two would drift apart.
    EXPECT_EQ(s, Streak::summary({}, DailyGoal::dictations(1), today, testing::utcCalendar()));
    EXPECT_FALSE(s.hasStreak());
    EXPECT_EQ(s.daysUntilRestDay, 7);
}

TEST(Streak, WordsGoalNeedsTheWholeTarget) {
    // 499 of 500 words is a missed day, however many dictations it took.
    std::unordered_map<DayKey, DayTotals> totals{{today, DayTotals{3, 499}}};
    const auto goal = DailyGoal::words(500);
    EXPECT_EQ(Streak::summary(totals, goal, today, testing::utcCalendar()).current, 0);
    totals[today].words = 500;
    EXPECT_EQ(Streak::summary(totals, goal, today, testing::utcCalendar()).current, 1);
    // One dictation without words meets a dictation goal of 0, which counts as 1.
    EXPECT_EQ(Streak::summary({{today, DayTotals{1, 0}}}, DailyGoal::dictations(0), today, testing::utcCalendar()).current, 1);
}

TEST(Streak, TodayValuesFollowTheGoal) {
    auto s = Streak::summary({{today, DayTotals{1, 0}}}, DailyGoal::dictations(4), today, testing::utcCalendar());
    // 1 of 4 is 0.25, which a double holds exactly, so the comparison needs no tolerance.
    EXPECT_EQ(s.todayFraction(), 0.25);
    EXPECT_EQ(s.remainingToGoal(), 3);
    EXPECT_EQ(s.todayProgress(), 1);
    // Going past the goal caps the fraction at 1 and the remainder at 0.
    s = Streak::summary({{today, DayTotals{6, 0}}}, DailyGoal::dictations(4), today, testing::utcCalendar());
    EXPECT_EQ(s.todayFraction(), 1.0);
    EXPECT_EQ(s.remainingToGoal(), 0);
    EXPECT_TRUE(s.isGoalMetToday());
}

TEST(Streak, WalksAcrossADaylightSavingChangeInTheUsersZone) {
    // New York's clocks went forward on 2024-03-10, a day of 23 hours. Stepping back 24 hours from
    // midnight on the 11th lands at 23:00 on the 9th and misses the 10th, so the walk has to go by
    // calendar days.
    const auto newYork = Calendar::gregorian(*TimeZone::named("America/New_York"));
    const DayKey day{2024, 3, 12};
    std::unordered_map<DayKey, DayTotals> totals;
    for (const DayKey d : {DayKey{2024, 3, 8}, DayKey{2024, 3, 9}, DayKey{2024, 3, 10}, DayKey{2024, 3, 11}, day})
        totals[d] = DayTotals{1, 1};
    const auto s = Streak::summary(totals, DailyGoal::dictations(1), day, newYork);
    EXPECT_EQ(s.current, 5);
    EXPECT_EQ(s.streakDays.size(), 5u);
}

TEST(Streak, ASkippedCalendarDayIsNoGap) {
    // Samoa went from 2011-12-29 straight to 2011-12-31.
    const auto apia = Calendar::gregorian(*TimeZone::named("Pacific/Apia"));
    const DayKey day{2011, 12, 31};
    // One goal-met day earns no rest day, so a gap on the 30th would leave a streak of 1. A result
    // of 2 means that the 29th and the 31st were taken as neighbours.
    const auto s = Streak::summary({{DayKey{2011, 12, 29}, DayTotals{1, 1}}, {day, DayTotals{1, 1}}},
                                   DailyGoal::dictations(1), day, apia);
    EXPECT_EQ(s.current, 2);
}

// Common ground for the risk and reminder tests: a zone, a calendar in that zone and two helpers
// that build summaries and instants in it.
class StreakRisk : public ::testing::Test {
protected:
    // Has to be declared before the calendar, which is built from it; members are initialised in
    // the order of their declaration.
    const TimeZone berlin = *TimeZone::named("Europe/Berlin");
    const Calendar calendar = Calendar::gregorian(berlin);
    // Takes days as offsets from today and applies a goal of one dictation, so each listed day is
    // a met day.
    StreakSummary summary(std::vector<int> days) {
        std::vector<SessionSummary> s;
        for (const int d : days) s.push_back(testing::dictation(shifted(today, d)));
        return Streak::summary(Streak::dayTotals(s), DailyGoal::dictations(1), today, calendar);
    }
    // The instant at which a clock in Berlin shows this time on this day. The result is
    // dereferenced unchecked, so the time must exist.
    Date at(const DayKey& day, int hour, int minute, int second = 0) {
        return *calendar.date({day.year, day.month, day.day, hour, minute, second});
    }
};

TEST_F(StreakRisk, FromTheHourOnTodayUnmet) {
    const auto s = summary(range(-2, -1));
    // Without an hour argument the risk begins at 18:00 sharp: 17:59 is still too early unless the
    // caller asks for 17.
    EXPECT_TRUE(s.isAtRisk(at(today, 18, 0), berlin, calendar));
    EXPECT_FALSE(s.isAtRisk(at(today, 17, 59), berlin, calendar));
    EXPECT_TRUE(s.isAtRisk(at(today, 17, 59), berlin, calendar, 17));
    // A summary made before midnight is stale after it.
    EXPECT_FALSE(s.isAtRisk(at(shifted(today, 1), 23, 0), berlin, calendar));
    // Judged in the zone given: 18:30 in Berlin is 17:30 in London.
    EXPECT_FALSE(s.isAtRisk(at(today, 18, 30), *TimeZone::named("Europe/London"), calendar));
}

TEST_F(StreakRisk, NeverWithoutAStreakOrWithTodayCovered) {
    // Late in the evening the hour alone would allow a risk, so each case here fails for its own
    // reason: no streak, today's goal met, or today covered by a rest day.
    EXPECT_FALSE(summary({}).isAtRisk(at(today, 22, 0), berlin, calendar));
    EXPECT_FALSE(summary(range(-2, 0)).isAtRisk(at(today, 22, 0), berlin, calendar));
    const auto rest = summary(range(-7, -1));
    // Stops the test here if the seven days did not earn the rest day, as the next check would
    // then be about something else.
    ASSERT_TRUE(rest.isTodayRestDay());
    EXPECT_FALSE(rest.isAtRisk(at(today, 23, 59), berlin, calendar));
}

TEST_F(StreakRisk, ReminderPlan) {
    const auto s = summary(range(-2, -1));
    const auto plan = StreakReminder::plan(s, true, at(today, 15, 0), berlin, calendar, 20);
    ASSERT_TRUE(plan.has_value());
    // The plan carries the moment to fire and the length of the streak at stake. Now is 15:00, so
    // it fires at 20:00 the same day.
    EXPECT_EQ(*plan, (StreakReminderPlan{at(today, 20, 0), 2}));
    // The second argument switches reminders on; without it there is no plan, whatever the streak.
    EXPECT_EQ(StreakReminder::plan(s, false, at(today, 15, 0), berlin, calendar, 20), std::nullopt);
    // At the reminder hour itself it is already too late to plan one. A second earlier it is still
    // planned, one second ahead.
    EXPECT_EQ(StreakReminder::plan(s, true, at(today, 20, 0), berlin, calendar, 20), std::nullopt);
    EXPECT_EQ(StreakReminder::plan(s, true, at(today, 19, 59, 59), berlin, calendar, 20)->fireAt,
              at(today, 19, 59, 59).advanced(1));
    // Past midnight the summary describes yesterday, so no reminder may be planned from it.
    EXPECT_EQ(StreakReminder::plan(s, true, at(shifted(today, 1), 0, 30), berlin, calendar, 20), std::nullopt);
    EXPECT_EQ(StreakReminder::plan(summary({}), true, at(today, 15, 0), berlin, calendar, 20), std::nullopt);
    EXPECT_EQ(StreakReminder::plan(summary(range(-7, -1)), true, at(today, 15, 0), berlin, calendar, 20), std::nullopt);
}

TEST_F(StreakRisk, ReminderNeedsTheWholeGoal) {
    auto s = summary(range(-2, -1));
    // The plan reads goal and totals from the summary when called, so changing these fields is
    // enough; the streak of two days stays as it was. Two of three dictations still call for a
    // reminder, three do not.
    s.goal = DailyGoal::dictations(3);
    s.todayTotals = DayTotals{2, 0};
    EXPECT_TRUE(StreakReminder::plan(s, true, at(today, 15, 0), berlin, calendar, 20).has_value());
    s.todayTotals = DayTotals{3, 0};
    EXPECT_FALSE(StreakReminder::plan(s, true, at(today, 15, 0), berlin, calendar, 20).has_value());
    // A target of 0 still needs one word: with none the reminder is planned, with one it is not.
    s.goal = DailyGoal::words(0);
    s.todayTotals = DayTotals{0, 0};
    EXPECT_TRUE(StreakReminder::plan(s, true, at(today, 15, 0), berlin, calendar, 20).has_value());
    s.todayTotals = DayTotals{1, 1};
    EXPECT_FALSE(StreakReminder::plan(s, true, at(today, 15, 0), berlin, calendar, 20).has_value());
}

TEST(StreakReminder, FiresAtTheHourOfTheUsersZone) {
    const TimeZone plusTwo = TimeZone::fixed(2 * 3600);
    const Calendar utc = testing::utcCalendar();
    auto s = StreakSummary::empty(today);
    // Set by hand, since an empty summary has no streak and would give no plan.
    s.current = 4;
    const Date noonUtc = *utc.date({today.year, today.month, today.day, 12, 0, 0});
    const auto plan = StreakReminder::plan(s, true, noonUtc, plusTwo, utc, 20);
    ASSERT_TRUE(plan.has_value());
    // 20:00 in a zone two hours ahead is 18:00 UTC. The zone argument decides, not the zone of the
    // calendar that is passed along.
    EXPECT_EQ(plan->fireAt, *utc.date({today.year, today.month, today.day, 18, 0, 0}));
    EXPECT_EQ(plan->streak, 4);
    // On the spring-forward day the hour still means the wall clock.
    const TimeZone newYork = *TimeZone::named("America/New_York");
    auto dst = StreakSummary::empty(DayKey{2024, 3, 10});
    dst.current = 1;
    const Date morning = *utc.date({2024, 3, 10, 14, 0, 0}); // 10:00 EDT
    // 20:00 EDT is midnight UTC. Adding 20 hours to local midnight would give 01:00 UTC, an hour
    // late, because the day lost an hour.
    EXPECT_EQ(StreakReminder::plan(dst, true, morning, newYork, utc, 20)->fireAt, *utc.date({2024, 3, 11, 0, 0, 0}));
}

} // namespace
} // namespace quillotte
