/*
 * Checks the count of single-character edits between two texts, with and without a limit, and the
 * tolerance and closeness helpers that go with it. A character is what a reader sees as one: a
 * flag made of two scalars counts once, and a composed accent equals its decomposed form.
 */
#include "DictationCore/Text/Fuzzy/EditDistance.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

struct DistanceRow {
    const char* name;
    std::string a;
    std::string b;
    int limit;
    // Exact up to the limit; past it, the value only tells that the limit is exceeded. "saturday"
    // and "sunday" are 3 apart, yet limit 1 gives 2, while "bb" and "aaaa" with limit 2 give 4 and
    // not 3.
    int expected;
};

constexpr int none = EditDistance::noLimit;

// clang-format off
const DistanceRow kDistanceRows[] = {
    {"saturdaySunday",           "saturday",  "sunday",    none, 3},
    {"lengthGapStopsAtOnce",     "saturday",  "sunday",    1,    2},
    {"saturdaySundayLimit2",     "saturday",  "sunday",    2,    3},
    {"intentionExecution",       "intention", "execution", none, 5},
    {"intentionExecutionLimit1", "intention", "execution", 1,    2},
    {"intentionExecutionLimit3", "intention", "execution", 3,    4},
    {"emptyAndAbc",              "",          "abc",       none, 3},
    {"emptyAndAbcLimit1",        "",          "abc",       1,    2},
    {"emptyAndAbLimit5",         "",          "ab",        5,    2},
    {"abcEmpty",                 "abc",       "",          none, 3},
    {"lengthsDifferByThree",     "abcdef",    "abc",       2,    3},
    {"transposition",            "ab",        "ba",        none, 2},
    {"exactPastLimitPlusOne",    "bb",        "aaaa",      2,    4},
    {"noCaseFolding",            "Stra\u00DFe", "strasse", none, 3},
    {"precomposedDecomposed",    "\u00E9",    "e\u0301",   none, 0},
    {"wordWithDecomposedAccent", "caf\u00E9s", "cafe\u0301", none, 1},
    {"emojiWithModifierIsOne",   "a\U0001F44D\U0001F3FD", "a\U0001F44D", none, 1},
    {"flagIsOneCharacter",       "\U0001F1E9\U0001F1EA", "\U0001F1EB\U0001F1F7", none, 1},
};
// clang-format on

class Distance : public ::testing::TestWithParam<DistanceRow> {};

TEST_P(Distance, Between) {
    const DistanceRow& row = GetParam();
    EXPECT_EQ(EditDistance::between(row.a, row.b, row.limit), row.expected);
}

INSTANTIATE_TEST_SUITE_P(EditDistance, Distance, ::testing::ValuesIn(kDistanceRows),
                         [](const auto& info) { return std::string(info.param.name); });

// The lengths 4, 5, 8 and 9 stand on both sides of the steps from 1 to 2 and from 2 to 3.
TEST(EditDistance, ToleranceAndWithin) {
    EXPECT_EQ(EditDistance::tolerance(4), 1);
    EXPECT_EQ(EditDistance::tolerance(5), 2);
    EXPECT_EQ(EditDistance::tolerance(8), 2);
    EXPECT_EQ(EditDistance::tolerance(9), 3);
    EXPECT_TRUE(EditDistance::isWithin(2, "color", "colour"));
    EXPECT_FALSE(EditDistance::isWithin(0, "a", "b"));
    // Limit 0 still accepts two spellings of one character, since they are 0 apart.
    EXPECT_TRUE(EditDistance::isWithin(0, "Cre\u0300me", "Cr\u00E8me"));
}

// The elements need not be characters: dropping the 2 from 1, 2, 3 costs one edit.
TEST(EditDistance, BoundedWorksOnAnyList) {
    EXPECT_EQ(EditDistance::bounded(std::vector{1, 2, 3}, std::vector{1, 3}), 1);
    EXPECT_EQ(EditDistance::bounded(std::vector<int>{}, std::vector<int>{}), 0);
}

} // namespace
} // namespace quillotte
