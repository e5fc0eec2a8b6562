/*
 * Checks how the first letter of a replacement is fitted to the text it takes the place of, and
 * how a text is split into pieces that can be put back together. The first test runs a table
 * through apply with a fake tagger that knows a single name, so the answers about names do not
 * depend on a platform's tagger. The second calls the splitting and the calendar-name check
 * directly.
 */
#include "DictationCleanup/Capitalisation/ReplacementCapital.h"
#include "DictationCleanup/Continuation/SentenceContinuation.h"
#include "Platform/Language/FakeNameTagger.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

struct Row {
    const char* name;
    std::string replaced;
    std::string replacement;
    std::string expected;
    // A sorted set, so where two terms differ only in case the order of their bytes decides: for
    // "ios" with {"iOS", "IOS"} the spelling expected is "IOS", as "I" sorts before "i".
    std::set<std::string> terms = {};
    std::string context = "";
};

TEST(ReplacementCapital, ShapesReplacements) {
    platform::FakeNameTagger tagger;
    tagger.addName("Paris", platform::NameTag::placeName);
    // Holds the tagger by reference, so the tagger has to outlive it. "Paris" is the one name
    // added, hence "Rome" in place of "hello" is expected as "rome".
    const ReplacementCapital::NameInRange isName = [&tagger](std::string_view text, std::size_t start, std::size_t end) {
        return SentenceContinuation::startsWithNameInRange(tagger, text, start, end);
    };
    // clang-format off
    const Row rows[] = {
        {"weekdayCapital",    "Monday",       "tuesday",          "Tuesday"},
        {"weekdayAnywhere",   "hello",        "tuesday",          "Tuesday"},
        {"mayIsNoMonth",      "hello",        "may",              "may"},
        {"possessiveWeekday", "the meeting",  "Friday's call",    "Friday's call"},
        {"pronoun",           "hello",        "I think so",       "I think so"},
        {"contraction",       "hello",        "I'll go",          "I'll go"},
        {"capitalised",       "Hello",        "world",            "World"},
        {"allCapsSelection",  "HELLO",        "world",            "world"},
        {"mixedCase",         "Hello World",  "good day",         "good day"},
        {"innerCapital",      "hello",        "iPhone",           "iPhone"},
        {"innerCapitalToo",   "Hello",        "iPhone",           "iPhone"},
        {"term",              "the file",     "json",             "JSON",           {"JSON"}},
        {"firstSortedTerm",   "x",            "ios",              "IOS",            {"iOS", "IOS"}},
        {"nameInSentence",    "hello",        "Paris",            "Paris",          {}, "we flew to hello today"},
        {"notAName",          "hello",        "Rome",             "rome"},
        {"marksKept",         "Hello",        "\u201Cyes,\u201D she said", "\u201Cyes,\u201D she said"},
        {"letterFree",        "123",          "hello World",      "hello World"},
        {"emptySelection",    "",             "tuesday",          "Tuesday"},
        {"ordinal",           "the",          "2nd",              "2nd"},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ReplacementCapital::apply(row.replacement, row.replaced, row.context, row.terms, isName), row.expected);
    }
}

TEST(ReplacementCapital, SplitsIntoPiecesLosslessly) {
    const auto pieces = ReplacementCapital::pieces("(hi), \u2026 there");
    // The five are "(hi),", a blank, the ellipsis, a blank and "there". Blanks have to be pieces
    // too, or the joined text below would lose them. An assertion rather than an expectation,
    // because the indexing after it needs the pieces to exist.
    ASSERT_EQ(pieces.size(), 5u);
    EXPECT_EQ(pieces[0], (ReplacementCapital::Piece{"(", "hi", "),", true}));
    EXPECT_EQ(pieces[2], (ReplacementCapital::Piece{"\u2026", "", "", false}));
    std::string joined;
    for (const auto& p : pieces) joined += p.lead + p.core + p.trail;
    EXPECT_EQ(joined, "(hi), \u2026 there");
    EXPECT_TRUE(ReplacementCapital::isCalendarName("october\u2019s"));
    EXPECT_TRUE(ReplacementCapital::isCalendarName("mondays"));
    EXPECT_FALSE(ReplacementCapital::isCalendarName("march"));
}

} // namespace
} // namespace quillotte
