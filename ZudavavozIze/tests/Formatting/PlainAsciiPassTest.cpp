/*
 * Runs plainAsciiPass over a table of texts and compares each result with its expected folding,
 * one named test per row. The rows cover quotes, dashes, primes, an ellipsis and special spaces,
 * and also text that must come through unchanged.
 */
#include "ZudavavozIze/Formatting/PlainAsciiPass.h"

#include <gtest/gtest.h>

#include <string_view>

namespace quillotte {
namespace {

// The views point at string literals, which live as long as the program.
struct Row {
    const char* name;
    std::string_view text;
    std::string_view folded;
};

// clang-format off
const Row kRows[] = {
    {"empty",                 "",                                         ""},
    {"plainWordsUnchanged",   "git commit --amend -m 'fix the build'",    "git commit --amend -m 'fix the build'"},
    {"heightInPrimes",        "he is 6\u20322\u2033 tall",                "he is 6'2\" tall"},
    {"narrowSpaceBeforeUnit", "wait 10\u202Fms then retry",               "wait 10 ms then retry"},
    {"noBreakAndThinSpaces",  "rm\u00A0-rf\u2009build",                   "rm -rf build"},
    {"emDashAndMinus",        "a\u2014b is \u22125",                      "a--b is -5"},
    {"guillemetsBothSides",   "echo \u00ABhello world\u00BB",             "echo \"hello world\""},
    {"curlyQuotesAndEllipsis","say \u201Chi\u201D it\u2019s done\u2026",  "say \"hi\" it's done..."},
    // The only no-break space carries a combining mark: it is part of a
    // larger character and stays.
    {"spaceInsideACharacter", "x\u00A0\u0301y",                           "x\u00A0\u0301y"},
};
// clang-format on

class PlainAsciiPassTable : public ::testing::TestWithParam<Row> {};

// A fold may lengthen the text: an em dash becomes two hyphens and an ellipsis three dots.
TEST_P(PlainAsciiPassTable, FoldsTypographyToAscii) { EXPECT_EQ(plainAsciiPass(GetParam().text), GetParam().folded); }

// The row's name becomes part of the test's name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(PlainAsciiPass, PlainAsciiPassTable, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace quillotte
