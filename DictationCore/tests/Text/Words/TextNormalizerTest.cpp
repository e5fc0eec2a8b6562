/*
 * Checks the two clean-ups separately: a table of exact pairs for typographic punctuation, and
 * single expectations for whitespace. Whole strings are compared, so a byte changed beside a
 * replaced mark fails as well.
 */
#include "DictationCore/Text/Words/TextNormalizer.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

struct NormalizeRow {
    const char* name;
    std::string input;
    std::string expected;
};

TEST(TextNormalizer, NormalizesTypographicPunctuation) {
    // Serves as input and expectation at once. The prime, figure dash, minus sign and no-break
    // space resemble characters that are replaced or collapsed elsewhere, and the lone 0xFF byte
    // is not valid UTF-8.
    const std::string untouched = "\u00ABguillemets\u00BB 5\u2032 \u2012 \u2212 a\u00A0b \xFF plain";
    // clang-format off
    const NormalizeRow rows[] = {
        {"quotesDashEllipsis", "\u201CWait\u2014what\u2026\u201D",       "\"Wait--what...\""},
        {"apostropheEnDash",   "it\u2019s 9\u20135 \u2018ok\u2019",        "it's 9-5 'ok'"},
        {"othersUntouched",    untouched,                                 untouched},
        // A mark carrying a combining mark is another character and stays
        // whole, while the plain marks beside it are replaced.
        {"markedOpeningQuote", "\u201C\u0301so\u201D he said",             "\u201C\u0301so\" he said"},
        {"markedApostrophe",   "it\u2019\u0308s \u2018a\u2019",            "it\u2019\u0308s 'a'"},
        {"markedEmDash",       "wait\u2014\u0332what\u2014now",           "wait\u2014\u0332what--now"},
        {"markedEnDash",       "9\u2013\u20DD5 and 9\u20135",              "9\u2013\u20DD5 and 9-5"},
        {"markedEllipsis",     "so\u2026\u0301 and so\u2026",               "so\u2026\u0301 and so..."},
        {"joinerKeepsQuote",   "\u201D\u200D\U0001F600",                   "\u201D\u200D\U0001F600"},
        // The mark before a quote belongs to the letter, not to the quote.
        {"markOnLetterBefore", "cafe\u0301\u201D",                          "cafe\u0301\""},
        {"illFormedBeside",    "\xFF\u201D\xC3",                          "\xFF\"\xC3"},
    };
    // clang-format on
    for (const NormalizeRow& row : rows) {
        // All rows run in one test, so the trace tells which of them failed.
        SCOPED_TRACE(row.name);
        EXPECT_EQ(TextNormalizer::normalize(row.input), row.expected);
    }
}

TEST(TextNormalizer, CollapsesWhitespace) {
    EXPECT_EQ(TextNormalizer::collapsingWhitespace("  two\nlines\t here "), "two lines here");
    // Whitespace alone leaves nothing, not a single space, and U+00A0 and U+2029 count as
    // whitespace too.
    EXPECT_EQ(TextNormalizer::collapsingWhitespace(" \n\r\n  \u00A0\u2029"), "");
    // Each mixed run becomes one plain space: U+00A0 with U+3000, then the CRLF.
    EXPECT_EQ(TextNormalizer::collapsingWhitespace("a\u00A0\u3000b\r\nc"), "a b c");
    EXPECT_EQ(TextNormalizer::collapsingWhitespace(""), "");
    EXPECT_EQ(TextNormalizer::collapsingWhitespace("caf\u00E9\U0001F44D\U0001F3FD"), "caf\u00E9\U0001F44D\U0001F3FD");
}

} // namespace
} // namespace quillotte
