/*
 * Checks how dictated words add up by week and by month, and how two neighbouring periods compare.
 * The totals tests build sessions from a day and a word count, pass them to a make function with a
 * reference day, and compare the whole result. Weeks also need a calendar, while months are worked
 * out from the day alone. Sessions just outside a period carry words that would show in the total
 * if a boundary moved.
 */
#include "DictationCore/Insights/Weeks/WeekTotals.h"
#include "InsightsFixtures.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

using testing::dictation;

TEST(WeekTotals, CountsTheSevenDaysFromTheStart) {
    const DayKey monday{2025, 3, 3};
    // The two 100-word sessions lie one day past the end and one day before the start, so letting
    // either in would spoil the total.
    const std::vector s{dictation(monday, 10), dictation(monday, 0), dictation(DayKey{2025, 3, 5}, 5),
                        dictation(DayKey{2025, 3, 10}, 100), dictation(DayKey{2025, 3, 2}, 100)};
    const auto week = WeekTotals::make(monday, testing::utcCalendar(), s);
    // The words are 10 + 0 + 5 = 15. The session without words still counts among the three
    // sessions, and the two on Monday share a day, which leaves two days.
    EXPECT_EQ(week, (WeekTotals{monday, 15, 3, 2}));
    EXPECT_FALSE(week.isEmpty());
    EXPECT_TRUE(WeekTotals::make(monday, testing::utcCalendar(), {}).isEmpty());
}

TEST(WeeklyComparison, ThisWeekAndTheSevenDaysBefore) {
    const std::vector s{dictation(DayKey{2025, 3, 9}, 10), dictation(DayKey{2025, 3, 3}, 5),
                        dictation(DayKey{2025, 3, 2}, 7), dictation(DayKey{2025, 2, 24}, 1)};
    // A Sunday is the last day of the week that began six days earlier.
    const auto sunday = WeeklyComparison::make(s, DayKey{2025, 3, 9}, testing::utcCalendar());
    EXPECT_EQ(sunday.thisWeek, (WeekTotals{DayKey{2025, 3, 3}, 15, 2, 2}));
    EXPECT_EQ(sunday.lastWeek, (WeekTotals{DayKey{2025, 2, 24}, 8, 2, 2}));
    EXPECT_EQ(sunday.wordsChange(), 7);
    EXPECT_FALSE(sunday.lastWeekIsEmpty());
    // A Monday begins its own week.
    const auto monday = WeeklyComparison::make(s, DayKey{2025, 3, 10}, testing::utcCalendar());
    EXPECT_EQ(monday.thisWeek.weekStart, (DayKey{2025, 3, 10}));
    EXPECT_TRUE(monday.thisWeek.isEmpty());
    EXPECT_EQ(monday.lastWeek.weekStart, (DayKey{2025, 3, 3}));
}

TEST(WeeklyComparison, WeeksAcrossTheSpringChange) {
    // Berlin puts its clocks forward on 30 March 2025, so that Sunday has only 23 hours. Its 4
    // words must still fall in the week from 24 March, which arithmetic in 24-hour blocks could
    // miss.
    const auto berlin = Calendar::gregorian(*TimeZone::named("Europe/Berlin"));
    const DayKey today{2025, 4, 2};
    const auto week = WeeklyComparison::make(std::vector{dictation(DayKey{2025, 3, 30}, 4)}, today, berlin);
    EXPECT_EQ(week.thisWeek.weekStart, (DayKey{2025, 3, 31}));
    EXPECT_EQ(week.lastWeek, (WeekTotals{DayKey{2025, 3, 24}, 4, 1, 1}));
}

TEST(MonthlyComparison, MonthToDateAgainstTheWholeMonthBefore) {
    const std::vector s{dictation(DayKey{2025, 3, 1}, 10), dictation(DayKey{2025, 3, 15}, 5),
                        dictation(DayKey{2025, 3, 20}, 1000), dictation(DayKey{2025, 2, 28}, 7),
                        dictation(DayKey{2025, 2, 15}, 4), dictation(DayKey{2025, 2, 1}, 3),
                        dictation(DayKey{2024, 3, 1}, 99)};
    // March gives 10 + 5 = 15: the 1000 words of the 20th lie after the given day, and the 99
    // belong to another year. February counts to its end, 7 + 4 + 3 = 14.
    EXPECT_EQ(MonthlyComparison::make(s, DayKey{2025, 3, 15}), (MonthlyComparison{15, 14}));
    const std::vector january{dictation(DayKey{2024, 12, 31}, 8), dictation(DayKey{2024, 12, 10}, 6),
                              dictation(DayKey{2025, 1, 2}, 2)};
    // The month before January is December of the previous year, 8 + 6 = 14.
    EXPECT_EQ(MonthlyComparison::make(january, DayKey{2025, 1, 10}), (MonthlyComparison{2, 14}));
    const std::vector april{dictation(DayKey{2025, 2, 28}, 3), dictation(DayKey{2025, 3, 31}, 5)};
    EXPECT_EQ(MonthlyComparison::make(april, DayKey{2025, 3, 31}), (MonthlyComparison{5, 3}));
}

// Early in a month, the days so far stand against the whole month before.
TEST(MonthlyComparison, EarlyInTheMonthTheWholeMonthBeforeCounts) {
    std::vector<SessionSummary> s;
    // February 2024 has 29 days, so the loop adds 29 * 100 = 2900 words.
    for (DayKey day{2024, 2, 1}; day.month == 2; day = day.next(testing::utcCalendar())) s.push_back(dictation(day, 100));
    s.push_back(dictation(DayKey{2024, 3, 1}, 150));
    s.push_back(dictation(DayKey{2024, 3, 2}, 150));
    const auto month = MonthlyComparison::make(s, DayKey{2024, 3, 2});
    EXPECT_EQ(month, (MonthlyComparison{300, 2900}));
    // (300 - 2900) / 2900 is about -89.7 %, rounded to 90. The sign is U+2212, not the ASCII
    // hyphen.
    EXPECT_EQ(month.headline(), "\u221290 % this month");
    EXPECT_FALSE(month.isUp());
}

// The percentage is rounded before the wording is chosen: 1004 against 1000 is 0.4 % and reads as
// the same, 1005 is 0.5 % and becomes +1 %. With no words last month there is no percentage, and
// isUp stays false even for 5 against 0.
struct HeadlineRow {
    const char* name;
    std::int64_t thisMonth;
    std::int64_t lastMonth;
    const char* headline;
    bool isUp;
};

// clang-format off
const HeadlineRow kHeadlineRows[] = {
    {"nothing",        0,    0,    "Nothing yet this month", false},
    {"firstMonth",     5,    0,    "First month",            false},
    {"roundsToSame",   1004, 1000, "Same as last month",     false},
    {"roundsUpToOne",  1005, 1000, "+1 % this month",        true},
    {"halfDown",       50,   100,  "\u221250 % this month",  false},
    {"allGone",        0,    100,  "\u2212100 % this month", false},
    {"noGrouping",     25000,1000, "+2400 % this month",     true},
};
// clang-format on

class MonthHeadline : public ::testing::TestWithParam<HeadlineRow> {};
TEST_P(MonthHeadline, Words) {
    const MonthlyComparison m{GetParam().thisMonth, GetParam().lastMonth};
    EXPECT_EQ(m.headline(), GetParam().headline);
    EXPECT_EQ(m.isUp(), GetParam().isUp);
}
// The row name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(MonthlyComparison, MonthHeadline, ::testing::ValuesIn(kHeadlineRows),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace quillotte
