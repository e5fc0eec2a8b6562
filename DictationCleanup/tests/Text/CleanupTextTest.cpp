/*
 * Checks the helpers that tidy spacing, split and normalise words, find the last mark of a text,
 * capitalise its start and collect words or numbers from it. Each is called directly on short
 * literals, many with characters outside ASCII, so that the results show characters being handled
 * whole and not byte by byte. The two table tests share one row type and name the row that fails.
 */
#include "DictationCleanup/Text/CleanupText.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quillotte {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Words = std::vector<std::string>;

struct TextRow {
    const char* name;
    std::string input;
    std::string expected;
};

// Spaces beside a line break go with it, and several breaks fold to one blank line, so three CR LF
// pairs become two line feeds. A no-break space is left alone here.
TEST(CleanupText, NormalizesSpacing) {
    // clang-format off
    const TextRow rows[] = {
        {"empty",             "",                              ""},
        {"blankOnly",         " \t\r\n \n\t",                  ""},
        {"spaceTabSpace",     "one \t two",                    "one two"},
        {"threeCrLf",         "one\r\n\r\n\r\ntwo",            "one\n\ntwo"},
        {"blankEnds",         "\n\n  one\n\n",                 "one"},
        {"noBreakSpaceKept",  "one\u00A0two",                  "one\u00A0two"},
        {"singleBreakStays",  "one  \n  two",                  "one\ntwo"},
    };
    // clang-format on
    for (const TextRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(CleanupText::normalizeSpacing(row.input), row.expected);
    }
}

TEST(CleanupText, SplitsAndNormalizesWords) {
    // Unlike the spacing step, splitting does treat a no-break space as a gap between words.
    EXPECT_THAT(CleanupText::words("one\ntwo\u00A0three"), ElementsAre("one", "two", "three"));
    EXPECT_THAT(CleanupText::words(""), IsEmpty());
    EXPECT_THAT(CleanupText::words("caf\u00E9 \u2003 na\u0308ive"), ElementsAre("caf\u00E9", "na\u0308ive"));
    // One entry per word, so positions map back to the words as written.
    EXPECT_THAT(CleanupText::normalizedWords("Hello , world"), ElementsAre("hello", "", "world"));
    EXPECT_EQ(CleanupText::normalizedWord("\u201CYes!\u201D"), "yes");
    EXPECT_EQ(CleanupText::normalizedWord("(Paris),"), "paris");
    // Marks are stripped from the ends only, so the inner stop of "e.g." stays.
    EXPECT_EQ(CleanupText::normalizedWord("e.g."), "e.g");
    EXPECT_EQ(CleanupText::normalizedWord("it\u2019s"), "it\u2019s");
    // The lookup is exact: the curly apostrophe survives normalising, and the list holds the
    // straight form.
    EXPECT_FALSE(CleanupText::functionWords().contains("it\u2019s"));
    EXPECT_TRUE(CleanupText::functionWords().contains("it's"));
    // The sizes are fixed so that a word or mark added or dropped by accident shows up.
    EXPECT_EQ(CleanupText::functionWords().size(), 104u);
    EXPECT_EQ(CleanupText::punctuation().size(), 19u);
    // Empty text counts as punctuation, which fits the empty entry that a lone comma leaves in
    // normalizedWords.
    EXPECT_TRUE(CleanupText::isPunctuationOnly(""));
    EXPECT_TRUE(CleanupText::isPunctuationOnly("?!\u2026"));
    EXPECT_FALSE(CleanupText::isPunctuationOnly("-"));
}

TEST(CleanupText, FindsTheFinalMark) {
    // Closing brackets and quotes are skipped and the character before them is returned, whatever
    // it is: a letter or a space comes back just as a stop does. An opening bracket is not
    // skipped, and a text of closers alone gives nothing.
    EXPECT_EQ(CleanupText::trimmedPunctuation("done.)"), ".");
    EXPECT_EQ(CleanupText::trimmedPunctuation("("), "(");
    EXPECT_EQ(CleanupText::trimmedPunctuation(")"), std::nullopt);
    EXPECT_EQ(CleanupText::trimmedPunctuation(""), std::nullopt);
    EXPECT_EQ(CleanupText::trimmedPunctuation("end "), " ");
    EXPECT_TRUE(CleanupText::endsSentence("Stop!\u201D"));
    EXPECT_FALSE(CleanupText::endsSentence("wait\u2026"));
    EXPECT_TRUE(CleanupText::endsClause("first,"));
    EXPECT_FALSE(CleanupText::endsClause("first"));
    // Marks after letters outside ASCII, and marks that a combining mark or
    // a prefix character joins into one character.
    EXPECT_EQ(CleanupText::trimmedPunctuation("caf\u00E9)"), "\u00E9");
    EXPECT_EQ(CleanupText::trimmedPunctuation("na\u00EFve.\u201D"), ".");
    EXPECT_EQ(CleanupText::trimmedPunctuation(".\u0301"), ".\u0301");
    EXPECT_EQ(CleanupText::trimmedPunctuation("\u0600."), "\u0600.");
    // CR LF counts as one character, so both halves come back together.
    EXPECT_EQ(CleanupText::trimmedPunctuation("a\r\n"), "\r\n");
    EXPECT_EQ(CleanupText::normalizedWord("\u201CCaf\u00C9!\u201D"), "caf\u00E9");
    EXPECT_EQ(CleanupText::normalizedWord("(HELLO)."), "hello");
}

// A leading digit ends the search, so "3 apples" stays as it is, but a fraction or superscript is
// passed over and the next letter is raised. The sharp s grows into two letters, so the result can
// be longer than the input.
TEST(CleanupText, CapitalisesTheFirstLetterOnly) {
    // clang-format off
    const TextRow rows[] = {
        {"openingQuote",   "\u201Chello there",  "\u201CHello there"},
        {"alreadyCapital", "Hello",              "Hello"},
        {"digitsOnly",     "123",                "123"},
        {"sharpS",         "\u00DFtraße",        "SStraße"},
        {"ordinalStays",   "2nd place",          "2nd place"},
        {"numberFirst",    "3 apples",           "3 apples"},
        {"otherScriptDigit", "\u0663 apples",     "\u0663 apples"},
        {"fractionFirst",  "\u00BD cup of milk",  "\u00BD Cup of milk"},
        {"superscriptFirst", "\u00B2 squared",    "\u00B2 Squared"},
        {"romanNumeral",   "\u217B chapter",     "\u216B chapter"},
        {"laterLetters",   "(a) b",              "(A) b"},
        {"none",           "...",                "..."},
    };
    // clang-format on
    for (const TextRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(CleanupText::capitalisingFirstLetter(row.input), row.expected);
    }
}

TEST(CleanupText, CollectsTokensToKeep) {
    EXPECT_THAT(CleanupText::uniqueLowercased({"Paris", "paris", "PARIS", "Rome"}), ElementsAre("Paris", "Rome"));
    // Commas and stops between digits hold a number together, and a repeated number is listed
    // once. A stop at the end is left off, and a hyphen splits.
    EXPECT_THAT(CleanupText::numberTokens("pay 1,250.50 now, then 1,250.50 again"), ElementsAre("1,250.50"));
    EXPECT_THAT(CleanupText::numberTokens("version 2.0."), ElementsAre("2.0"));
    EXPECT_THAT(CleanupText::numberTokens("555-1234"), ElementsAre("555", "1234"));
    EXPECT_THAT(CleanupText::numberTokens("a.1"), ElementsAre("1"));
    EXPECT_THAT(CleanupText::numberTokens("1st \u00BD"), ElementsAre("1", "\u00BD"));
    EXPECT_THAT(CleanupText::contentWords("The cat sat on the mat"), ElementsAre("cat", "sat", "mat"));
    // Words containing a digit are left out, and repeats are kept.
    EXPECT_THAT(CleanupText::numericContentWords("mp3 meeting 2024 meeting"), ElementsAre("meeting", "meeting"));
    // A capital that opens a sentence is no sign of a name, so "Paris" and "Rome" are passed over
    // here while "NASA" is required.
    EXPECT_THAT(CleanupText::requiredTokens("Paris is nice. Rome is too and so is NASA."), ElementsAre("NASA"));
    EXPECT_THAT(CleanupText::requiredTokens("we flew to Oslo and oslo"), ElementsAre("Oslo"));
    EXPECT_THAT(CleanupText::requiredTokens("I think"), IsEmpty());
    // A capital inside a word marks it as one to keep, and the marks around it are stripped.
    EXPECT_THAT(CleanupText::requiredTokens("my iPhone, (McDonald) 42"), ElementsAre("iPhone", "McDonald"));
}

} // namespace
} // namespace quillotte
