/*
 * Checks the mappings that change case or strip accents, and the comparison of texts without
 * regard to either. A table runs each text through five mappings; the tests after it cover
 * equality, the casing of the first character and independence from ICU's default locale. That
 * default is shared by the whole process, so the last test puts it back.
 */
#include "DictationCore/Text/Folding.h"

#include <gtest/gtest.h>
#include <unicode/locid.h>

#include <ostream>

namespace quillotte {
namespace {

struct FoldRow {
    const char* name;
    std::string text;
    std::string lower;
    std::string upper;
    std::string caseFold;
    // Accents go and case stays. The stroke of U+00D8 does not count as an accent, so that letter
    // is kept.
    std::string diacriticFold;
    std::string comparison;
};

// GoogleTest finds this through the namespace of FoldRow; without it a failing row would be
// printed as raw bytes.
void PrintTo(const FoldRow& row, std::ostream* os) { *os << row.name; }

// clang-format off
const FoldRow kRows[] = {
    {"ascii",          "Hello",             "hello",           "HELLO",            "hello",          "Hello",           "hello"},
    {"emile",          "\u00C9mile",        "\u00E9mile",      "\u00C9MILE",       "\u00E9mile",     "Emile",           "emile"},
    {"decomposedEmile","E\u0301mile",       "e\u0301mile",     "E\u0301MILE",      "\u00E9mile",     "Emile",           "emile"},
    {"creme",          "Cr\u00E8me",        "cr\u00E8me",      "CR\u00C8ME",       "cr\u00E8me",     "Creme",           "creme"},
    {"sharpS",         "Stra\u00DFe",       "stra\u00DFe",     "STRASSE",          "strasse",        "Stra\u00DFe",     "strasse"},
    {"dottedCapitalI", "\u0130stanbul",     "i\u0307stanbul",  "\u0130STANBUL",    "i\u0307stanbul", "Istanbul",        "istanbul"},
    {"dotlessI",       "\u0131",            "\u0131",          "I",                "\u0131",         "\u0131",          "\u0131"},
    {"greekSigma",     "\u039F\u0394\u039F\u03A3", "\u03BF\u03B4\u03BF\u03C2", "\u039F\u0394\u039F\u03A3",
                                                               "\u03BF\u03B4\u03BF\u03C3",         "\u039F\u0394\u039F\u03A3", "\u03BF\u03B4\u03BF\u03C3"},
    {"oStrokeStays",   "\u00D8re",          "\u00F8re",        "\u00D8RE",         "\u00F8re",       "\u00D8re",        "\u00F8re"},
    {"cedilla",        "\u00C7a va?",       "\u00E7a va?",     "\u00C7A VA?",      "\u00E7a va?",    "Ca va?",          "ca va?"},
    {"emojiUntouched", "\U0001F44D\U0001F3FD", "\U0001F44D\U0001F3FD", "\U0001F44D\U0001F3FD", "\U0001F44D\U0001F3FD", "\U0001F44D\U0001F3FD", "\U0001F44D\U0001F3FD"},
    {"empty",          "",                  "",                "",                 "",               "",                ""},
};
// clang-format on

class Folds : public ::testing::TestWithParam<FoldRow> {};

TEST_P(Folds, LocaleFreeMappings) {
    const FoldRow& row = GetParam();
    EXPECT_EQ(lowercased(row.text), row.lower);
    EXPECT_EQ(uppercased(row.text), row.upper);
    EXPECT_EQ(caseFolded(row.text), row.caseFold);
    EXPECT_EQ(diacriticFolded(row.text), row.diacriticFold);
    EXPECT_EQ(comparisonFold(row.text), row.comparison);
}

INSTANTIATE_TEST_SUITE_P(Folding, Folds, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Folding, ComparisonEquality) {
    EXPECT_TRUE(comparisonEqual("\u00C9mile", "emile"));
    EXPECT_TRUE(comparisonEqual("E\u0301MILE", "\u00E9mile"));
    EXPECT_TRUE(comparisonEqual("Cr\u00E8me", "CREME"));
    EXPECT_FALSE(comparisonEqual("emile", "emilie"));
    EXPECT_FALSE(comparisonEqual("\u00F8", "o"));
}

// capitalizedWord lower-cases what follows the first character, uppercasingFirstCharacter leaves
// it: "mcDONALD" gives "Mcdonald" and "McDONALD". The first character may be two scalars, as e
// with U+0301, or grow, as the sharp s does into "SS".
TEST(Folding, FirstCharacterCasing) {
    struct Row { const char* in; const char* capitalized; const char* firstUpper; };
    // clang-format off
    const Row rows[] = {
        {"mcDONALD",        "Mcdonald",         "McDONALD"},
        {"\u00DFa",         "SSa",              "SSa"},
        {"e\u0301COLE",     "E\u0301cole",      "E\u0301COLE"},
        {"\u00E9t\u00C9",   "\u00C9t\u00E9",    "\u00C9t\u00C9"},
        {"1st",             "1st",              "1st"},
        {"",                "",                 ""},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.in);
        EXPECT_EQ(capitalizedWord(row.in), row.capitalized);
        EXPECT_EQ(uppercasingFirstCharacter(row.in), row.firstUpper);
    }
}

// The process's locale (Qt sets it from the environment) must not leak into
// the mappings: a Turkish default would lower-case "I" to dotless "ı".
TEST(Folding, IgnoresTheProcessLocale) {
    const icu::Locale previous = icu::Locale::getDefault();
    // ICU functions do nothing when handed a failed status, so it has to start as U_ZERO_ERROR.
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(icu::Locale("tr", "TR"), status);
    ASSERT_TRUE(U_SUCCESS(status));
    EXPECT_EQ(lowercased("I\u00C7"), "i\u00E7");
    // Turkish rules would give the dotted capital U+0130 for "i".
    EXPECT_EQ(uppercased("i\u00E7"), "I\u00C7");
    EXPECT_EQ(capitalizedWord("istanbul\u00E7"), "Istanbul\u00E7");
    EXPECT_EQ(comparisonFold("I\u00C7"), "ic");
    // Tests that run later in the same process would otherwise see the Turkish default.
    icu::Locale::setDefault(previous, status);
}

} // namespace
} // namespace quillotte
