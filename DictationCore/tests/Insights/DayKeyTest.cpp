/*
 * Checks DayKey, a calendar day held as year, month and day: its text form, order, steps to
 * neighbouring days, distances, week starts and conversion to and from instants. Parsing is driven
 * by one row table and stepping by another. Operations that move between days take a calendar,
 * whose time zone matters because local days can be shorter or longer than 24 hours, or missing.
 */
#include "DictationCore/Insights/Days/DayKey.h"

#include <gtest/gtest.h>

#include <unordered_set>

namespace quillotte {
namespace {

// Dereferences the lookup unchecked, so the name must exist in the time zone data of the machine
// running the tests.
Calendar zoned(const char* zone) { return Calendar::gregorian(*TimeZone::named(zone)); }

TEST(DayKey, TextForm) {
    EXPECT_EQ((DayKey{2025, 3, 5}).isoString(), "2025-03-05");
    // The year is padded to four digits, which keeps the text within the shape that parse accepts.
    EXPECT_EQ((DayKey{987, 1, 9}).isoString(), "0987-01-09");
    EXPECT_EQ((DayKey{987, 1, 9}).rawValue(), "0987-01-09");
}

// One text and the key it must give, or nullopt where parsing must fail. Stray hyphens are
// ignored, but three pieces of 4, 2 and 2 characters must remain. A plus sign counts as a
// character, so "+025" is a valid year 25. The day is checked against 1 to 31 and not against the
// month, which lets 2025-02-31 through.
struct ParseRow {
    const char* name;
    const char* text;
    std::optional<DayKey> key;
};

// clang-format off
const ParseRow kParseRows[] = {
    {"plain",             "2025-03-05",  DayKey{2025, 3, 5}},
    {"doubledHyphen",     "2025--03-05", DayKey{2025, 3, 5}},
    {"leadingHyphen",     "-2025-03-05", DayKey{2025, 3, 5}},
    {"trailingHyphen",    "2025-03-05-", DayKey{2025, 3, 5}},
    {"dayBeyondMonth",    "2025-02-31",  DayKey{2025, 2, 31}},
    {"yearZero",          "0000-01-01",  DayKey{0, 1, 1}},
    {"plusInYear",        "+025-01-01",  DayKey{25, 1, 1}},
    {"shortMonth",        "2025-3-05",   std::nullopt},
    {"shortYear",         "25-03-05",    std::nullopt},
    {"shortDay",          "2025-03-5",   std::nullopt},
    {"month13",           "2025-13-01",  std::nullopt},
    {"month0",            "2025-00-10",  std::nullopt},
    {"day32",             "2025-01-32",  std::nullopt},
    {"day0",              "2025-01-00",  std::nullopt},
    {"slashes",           "2025/03/05",  std::nullopt},
    {"empty",             "",            std::nullopt},
    {"leadingSpace",      " 2025-03-05", std::nullopt},
    {"trailingSpace",     "2025-03-05 ", std::nullopt},
    {"fourPieces",        "2025-03-05-01", std::nullopt},
    {"loneSign",          "2025-+-05",   std::nullopt},
    {"nonAsciiDigits",    "２０２５-03-05", std::nullopt},
};
// clang-format on

class DayKeyParse : public ::testing::TestWithParam<ParseRow> {};
TEST_P(DayKeyParse, Parses) {
    EXPECT_EQ(DayKey::parse(GetParam().text), GetParam().key);
    // Both entry points must accept and reject the same texts.
    EXPECT_EQ(DayKey::fromRawValue(GetParam().text), GetParam().key);
}
INSTANTIATE_TEST_SUITE_P(DayKey, DayKeyParse, ::testing::ValuesIn(kParseRows),
                         [](const auto& info) { return std::string(info.param.name); });

// Accepted text need not come back unchanged: "+025" is read as 25 and written as "0025".
TEST(DayKey, PlusYearRoundTripsToPaddedText) { EXPECT_EQ(DayKey::parse("+025-01-01")->isoString(), "0025-01-01"); }

TEST(DayKey, OrdersByNumberNotText) {
    EXPECT_LT((DayKey{999, 12, 31}), (DayKey{1000, 1, 1}));
    EXPECT_LT((DayKey{2025, 1, 31}), (DayKey{2025, 2, 1}));
    EXPECT_GT((DayKey{2025, 2, 1}), (DayKey{2025, 1, 31}));
    // The built key and the parsed key must agree in both equality and hash for the set to hold
    // just one.
    std::unordered_set<DayKey> keys{DayKey{2025, 3, 5}, *DayKey::parse("2025-03-05")};
    EXPECT_EQ(keys.size(), 1u);
}

// One starting day in a zone with its expected neighbours. The rows favour days on which adding 24
// hours goes wrong. In New York, 3 November 2024 lasts 25 hours, so midnight plus 24 hours is
// 23:00 on the same day.
struct StepRow {
    const char* name;
    const char* zone;
    DayKey from;
    DayKey next;
    DayKey previous;
};

// clang-format off
const StepRow kStepRows[] = {
    {"leapDay",          "UTC",                DayKey{2024, 2, 28},  DayKey{2024, 2, 29},  DayKey{2024, 2, 27}},
    {"leapDayBack",      "UTC",                DayKey{2024, 3, 1},   DayKey{2024, 3, 2},   DayKey{2024, 2, 29}},
    {"yearEnd",          "UTC",                DayKey{2024, 12, 31}, DayKey{2025, 1, 1},   DayKey{2024, 12, 30}},
    {"yearStart",        "UTC",                DayKey{2025, 1, 1},   DayKey{2025, 1, 2},   DayKey{2024, 12, 31}},
    {"springForwardEve", "America/New_York",   DayKey{2024, 3, 9},   DayKey{2024, 3, 10},  DayKey{2024, 3, 8}},
    {"springForwardDay", "America/New_York",   DayKey{2024, 3, 10},  DayKey{2024, 3, 11},  DayKey{2024, 3, 9}},
    {"springForwardNext","America/New_York",   DayKey{2024, 3, 11},  DayKey{2024, 3, 12},  DayKey{2024, 3, 10}},
    {"fallBackDay",      "America/New_York",   DayKey{2024, 11, 3},  DayKey{2024, 11, 4},  DayKey{2024, 11, 2}},
    // Midnight itself is skipped here: the day starts at 01:00.
    {"midnightSkipped",  "America/Santiago",   DayKey{2024, 9, 8},   DayKey{2024, 9, 9},   DayKey{2024, 9, 7}},
    {"berlinSpring",     "Europe/Berlin",      DayKey{2025, 3, 30},  DayKey{2025, 3, 31},  DayKey{2025, 3, 29}},
    // Samoa crossed the date line and had no 2011-12-30.
    {"samoaSkippedDay",  "Pacific/Apia",       DayKey{2011, 12, 29}, DayKey{2011, 12, 31}, DayKey{2011, 12, 28}},
    {"samoaAfterSkip",   "Pacific/Apia",       DayKey{2011, 12, 31}, DayKey{2012, 1, 1},   DayKey{2011, 12, 29}},
};
// clang-format on

class DayKeySteps : public ::testing::TestWithParam<StepRow> {};
// The calendar carries the row's zone, and both directions start from the same day, so a skipped
// day must be jumped both ways.
TEST_P(DayKeySteps, NextAndPrevious) {
    const auto calendar = zoned(GetParam().zone);
    EXPECT_EQ(GetParam().from.next(calendar), GetParam().next);
    EXPECT_EQ(GetParam().from.previous(calendar), GetParam().previous);
}
INSTANTIATE_TEST_SUITE_P(DayKey, DayKeySteps, ::testing::ValuesIn(kStepRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DayKey, DaysBetween) {
    const auto newYork = zoned("America/New_York");
    // Midnight to midnight this is 47 hours, which whole division by 24 would turn into 1. The
    // November pair below covers 49 hours.
    EXPECT_EQ((DayKey{2024, 3, 9}).daysBetween(DayKey{2024, 3, 11}, newYork), 2);
    EXPECT_EQ((DayKey{2024, 11, 2}).daysBetween(DayKey{2024, 11, 4}, newYork), 2);
    // The result is positive when the argument is the later day, so going from the 10th back to
    // the 3rd gives -7.
    EXPECT_EQ((DayKey{2025, 1, 10}).daysBetween(DayKey{2025, 1, 3}, newYork), -7);
    EXPECT_EQ((DayKey{2025, 1, 10}).daysBetween(DayKey{2025, 1, 10}, newYork), 0);
    // 2024 is a leap year, hence 366.
    EXPECT_EQ((DayKey{2024, 1, 1}).daysBetween(DayKey{2025, 1, 1}, newYork), 366);
}

TEST(DayKey, WeekStartOnMonday) {
    const auto calendar = zoned("Europe/Berlin");
    // The second argument is the first day of the week, with 2 for Monday and 1 for Sunday. The
    // Monday itself maps to itself, and Sunday the 9th still belongs to the week that began on the
    // 3rd.
    EXPECT_EQ(DayKey::weekStart(calendar, 2, DayKey{2025, 3, 5}), (DayKey{2025, 3, 3}));
    EXPECT_EQ(DayKey::weekStart(calendar, 2, DayKey{2025, 3, 3}), (DayKey{2025, 3, 3}));
    EXPECT_EQ(DayKey::weekStart(calendar, 2, DayKey{2025, 3, 9}), (DayKey{2025, 3, 3}));
    // The week start may lie in the previous month and year.
    EXPECT_EQ(DayKey::weekStart(calendar, 2, DayKey{2025, 1, 2}), (DayKey{2024, 12, 30}));
    // A week over the spring change (2025-03-30 is a Sunday).
    EXPECT_EQ(DayKey::weekStart(calendar, 2, DayKey{2025, 3, 30}), (DayKey{2025, 3, 24}));
    // With Sunday as first day the same Wednesday goes back to 2 March instead of 3 March.
    EXPECT_EQ(DayKey::weekStart(calendar, 1, DayKey{2025, 3, 5}), (DayKey{2025, 3, 2}));
}

TEST(DayKey, KeyOfADateInAZone) {
    // This calendar is in UTC while make is given other zones, so the results show that the zone
    // argument decides the day.
    const auto calendar = Calendar::gregorian(TimeZone::utc());
    const auto newYork = *TimeZone::named("America/New_York");
    const Date beforeMidnight = *zoned("America/New_York").date({2024, 3, 9, 23, 59, 59});
    // 23:59:59 plus two seconds is 00:00:01 on the next day in New York.
    const Date afterMidnight = beforeMidnight.advanced(2);
    EXPECT_EQ(DayKey::make(beforeMidnight, newYork, calendar), (DayKey{2024, 3, 9}));
    EXPECT_EQ(DayKey::make(afterMidnight, newYork, calendar), (DayKey{2024, 3, 10}));

    // One instant, two days on either side of the date line.
    const Date instant = *calendar.date({2025, 3, 5, 12, {}, {}});
    // Noon UTC is 02:00 on the 6th at +14 hours and 01:00 on the 5th at -11. One second before
    // noon at -12 is 23:59:59 on the 4th.
    EXPECT_EQ(DayKey::make(instant, TimeZone::fixed(14 * 3600), calendar), (DayKey{2025, 3, 6}));
    EXPECT_EQ(DayKey::make(instant, TimeZone::fixed(-11 * 3600), calendar), (DayKey{2025, 3, 5}));
    EXPECT_EQ(DayKey::make(instant.advanced(-1), TimeZone::fixed(-12 * 3600), calendar), (DayKey{2025, 3, 4}));
}

TEST(DayKey, DateIsNoonInTheCalendarZone) {
    const auto calendar = zoned("Asia/Tokyo");
    const auto date = (DayKey{2025, 3, 5}).date(calendar);
    ASSERT_TRUE(date.has_value());
    // Tokyo is nine hours ahead of UTC, so local noon is 03:00 UTC. Noon stays clear of clock
    // changes around midnight, which could otherwise shift the day.
    EXPECT_EQ(*date, *Calendar::gregorian(TimeZone::utc()).date({2025, 3, 5, 3, {}, {}}));
    // Whatever the calendar makes of a day the month lacks, the operations answer.
    const DayKey impossible{2025, 2, 31};
    // February 2025 has 28 days, so the 31st rolls over to 3 March and the day after that is the
    // 4th.
    EXPECT_EQ(impossible.next(calendar), (DayKey{2025, 3, 4}));
    EXPECT_TRUE(impossible.date(calendar).has_value());
}

} // namespace
} // namespace quillotte
