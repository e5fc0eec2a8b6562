/*
 * Checks the JSON form of DailyGoal and the weekly error rate computed from corrected sessions. A
 * goal is encoded as an object with one key naming the case and the number beneath it, and
 * malformed input comes back as a DecodingError with a kind and a path. WeeklyAccuracy groups
 * sessions by the Monday of their week and gives a rate if the week has enough corrected sessions
 * and some reference words.
 */
#include "DictationCore/Insights/Goals/DailyGoal.h"
#include "DictationCore/Insights/Summaries/Statistics.h"
#include "DictationCore/Insights/Weeks/WeeklyAccuracy.h"
#include "InsightsFixtures.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

using json = nlohmann::ordered_json;

TEST(DailyGoalCoding, RoundTripsTheOneKeyForm) {
    EXPECT_EQ(DailyGoal::words(500).encoded().dump(), R"({"words":{"_0":500}})");
    EXPECT_EQ(DailyGoal::decode(json::parse(R"({"words":{"_0":500}})")), DailyGoal::words(500));
    // Decoding keeps the stored number as it is, and target() raises it to at least 1. Hence
    // dictations(0) stays equal to dictations(0) while its target is 1, and -3 survives a round
    // trip.
    const auto zero = DailyGoal::decode(json::parse(R"({"dictations":{"_0":0}})"));
    EXPECT_EQ(zero, DailyGoal::dictations(0));
    EXPECT_EQ(zero->target(), 1);
    EXPECT_EQ(DailyGoal::decode(DailyGoal::dictations(-3).encoded()), DailyGoal::dictations(-3));
}

// One malformed goal and the error it must give. An unknown key is not counted as a key, so
// {"weeks":...} gets the same message as an empty object. 2.5 and 18446744073709551615, which is
// beyond a signed 64-bit integer, are numbers of the right JSON type that cannot be held, so they
// are corrupted data, not a type mismatch.
struct BadGoalRow {
    const char* name;
    const char* text;
    DecodingError::Kind kind;
    const char* description; // empty: not checked
};

// clang-format off
const BadGoalRow kBadGoalRows[] = {
    {"emptyObject",   R"({})",                                       DecodingError::Kind::typeMismatch, "Invalid number of keys found, expected one."},
    {"bothCases",     R"({"words":{"_0":1},"dictations":{"_0":1}})", DecodingError::Kind::typeMismatch, "Invalid number of keys found, expected one."},
    {"unknownCase",   R"({"weeks":{"_0":1}})",                       DecodingError::Kind::typeMismatch, "Invalid number of keys found, expected one."},
    {"notAnObject",   R"([1])",                                      DecodingError::Kind::typeMismatch, ""},
    {"noPayload",     R"({"words":{}})",                             DecodingError::Kind::keyNotFound,  ""},
    {"nullPayload",   R"({"words":{"_0":null}})",                    DecodingError::Kind::valueNotFound, ""},
    {"textPayload",   R"({"words":{"_0":"500"}})",                   DecodingError::Kind::typeMismatch, ""},
    {"fraction",      R"({"words":{"_0":2.5}})",                     DecodingError::Kind::dataCorrupted, ""},
    {"tooLarge",      R"({"words":{"_0":18446744073709551615}})",    DecodingError::Kind::dataCorrupted, ""},
};
// clang-format on

class BadGoal : public ::testing::TestWithParam<BadGoalRow> {};
TEST_P(BadGoal, FailsToDecode) {
    const auto result = DailyGoal::decode(json::parse(GetParam().text), {"goal"});
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().kind, GetParam().kind);
    if (*GetParam().description) {
        EXPECT_EQ(result.error().description, GetParam().description);
    }
    // Checking just the first element allows the path to go on to the inner key where decoding
    // stopped.
    EXPECT_EQ(result.error().codingPath.front(), "goal");
}
// The row name becomes part of the test name, so it must be unique and made of characters
// GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(DailyGoal, BadGoal, ::testing::ValuesIn(kBadGoalRows),
                         [](const auto& info) { return std::string(info.param.name); });

// Passing false for wasCorrected yields a session that still carries error counts, to show that
// the flag decides and not the numbers.
SessionSummary corrected(DayKey day, std::int64_t errors, std::int64_t reference, bool wasCorrected = true) {
    auto s = testing::dictation(day);
    s.wasCorrected = wasCorrected;
    s.correctionErrors = errors;
    s.correctionReferenceWords = reference;
    return s;
}

TEST(WeeklyAccuracy, RatePerMondayWeek) {
    // Both corrected sessions fall in the week of Monday 3 March, giving (2 + 3) / (40 + 60) =
    // 0.05. If the uncorrected one counted, the rate would be 55/150.
    const std::vector s{corrected(DayKey{2025, 3, 5}, 2, 40), corrected(DayKey{2025, 3, 9}, 3, 60),
                        corrected(DayKey{2025, 3, 6}, 50, 50, false)};
    const DayKey monday{2025, 3, 3};
    // The second argument is the least number of corrected sessions for a rate; exactly reaching
    // it is enough.
    EXPECT_EQ(WeeklyAccuracy::fromSummaries(s, 2, testing::utcCalendar()),
              (std::vector<WeeklyAccuracy>{{monday, 2, 0.05}}));
    EXPECT_EQ(WeeklyAccuracy::fromSummaries(s, 1, testing::utcCalendar()),
              (std::vector<WeeklyAccuracy>{{monday, 2, 0.05}}));
    // Two sessions are below the standard minimum, yet the week is still listed with its count;
    // just the rate is absent.
    const auto few = WeeklyAccuracy::fromSummaries(s, Statistics::minimumCorrectedSessionsPerWeek, testing::utcCalendar());
    EXPECT_EQ(few, (std::vector<WeeklyAccuracy>{{monday, 2, std::nullopt}}));
    EXPECT_FALSE(few.front().hasRate());
}

TEST(WeeklyAccuracy, CalendarOrderAndWeeksWithoutReferenceWords) {
    // The sessions are given newest first and must come out oldest first. 1 January 2025 belongs
    // to the week of 30 December 2024. The later week has no reference words, so it gets no rate
    // instead of a division by zero.
    const std::vector s{corrected(DayKey{2025, 1, 8}, 1, 0), corrected(DayKey{2025, 1, 1}, 1, 10)};
    EXPECT_EQ(WeeklyAccuracy::fromSummaries(s, 1, testing::utcCalendar()),
              (std::vector<WeeklyAccuracy>{{DayKey{2024, 12, 30}, 1, 0.1}, {DayKey{2025, 1, 6}, 1, std::nullopt}}));
    EXPECT_TRUE(WeeklyAccuracy::fromSummaries({}, 1, testing::utcCalendar()).empty());
    // A week without any corrected session produces no row at all, unlike one that is merely below
    // the minimum.
    EXPECT_TRUE(WeeklyAccuracy::fromSummaries(std::vector{corrected(DayKey{2025, 1, 1}, 3, 3, false)}, 1,
                                              testing::utcCalendar())
                    .empty());
}

} // namespace
} // namespace quillotte
