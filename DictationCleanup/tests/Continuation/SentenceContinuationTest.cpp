/*
 * Checks how a new dictation is fitted to the text before the caret: whether it needs a space in
 * front, a small first letter or its last stop removed. The main table drives continueSentence
 * with the text before, a set of words to keep, a name test and an optional plan for joining the
 * previous sentence. The later tests take the helpers one at a time: telling an open sentence,
 * dropping a dangling stop, finding the first word and asking the name tagger.
 */
#include "DictationCleanup/Continuation/SentenceContinuation.h"
#include "Platform/Language/FakeNameTagger.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

using Result = SentenceContinuationResult;
using Plan = SentenceJoinPlan;

struct Row {
    const char* name;
    std::string text;
    // No value means that nothing is known of the text before, which differs from a closed
    // sentence: no space is put in front, and the text's own leading spaces go.
    std::optional<std::string> before;
    std::optional<Plan> plan;
    // After the text come four flags: something was put in front, the first letter was lowered, a
    // dangling stop was dropped, and the text was joined to the previous sentence. "planName" sets
    // the first and last only, since "Paris" keeps its capital even in a join.
    Result expected;
};

// The two plans differ only in their mark. Over a text of spaces this one gives ", " and the other
// gives " ", which shows what each puts in front.
const Plan kComma{SentenceJoinMark::comma, ".", "x."};
const Plan kRemoved{SentenceJoinMark::removed, ".", "x."};

TEST(SentenceContinuation, FitsTheTextToItsPlace) {
    platform::FakeNameTagger tagger;
    tagger.addName("Paris", platform::NameTag::placeName);
    // A second way to keep a capital: this word is not known to the tagger, so the "keepWord" row
    // rests on the set alone.
    const std::set<std::string> keep{"Quillotte"};
    // clang-format off
    const Row rows[] = {
        {"empty",             "",                  "Hi",                     std::nullopt, {"", false, false, false, false}},
        {"spacesOnly",        "   ",               "Hi",                     std::nullopt, {"", false, false, false, false}},
        {"spacesUnderPlan",   "   ",               "Hi",                     kRemoved,     {" ", true, false, false, true}},
        {"spacesUnderComma",  "   ",               "Hi",                     kComma,       {", ", true, false, false, true}},
        {"noBefore",          "  we went to the.", std::nullopt,             std::nullopt, {"we went to the", false, false, true, false}},
        {"openSentence",      "Bought milk.",      "I went to the shop and", std::nullopt, {" bought milk.", true, true, false, false}},
        {"afterStop",         "How are you?",      "Hello.",                 std::nullopt, {" How are you?", true, false, false, false}},
        {"afterStopSpace",    "How are you?",      "Hello. ",                std::nullopt, {"How are you?", false, false, false, false}},
        {"pronounI",          "I should go.",      "I think",                std::nullopt, {" I should go.", true, false, false, false}},
        {"contraction",       "I\u2019ll go.",     "I think",                std::nullopt, {" I\u2019ll go.", true, false, false, false}},
        {"acronym",           "NASA called",       "so",                     std::nullopt, {" NASA called", true, false, false, false}},
        {"keepWord",          "Quillotte works",   "so",                     std::nullopt, {" Quillotte works", true, false, false, false}},
        {"nameKept",          "Paris is lovely.",  "I think",                std::nullopt, {" Paris is lovely.", true, false, false, false}},
        {"lineBreakBefore",   "Next",              "Done.\n",                std::nullopt, {"Next", false, false, false, false}},
        {"startsWithBreak",   "\nNext and.",       "so",                     kComma,       {"\nNext and", false, false, true, false}},
        {"ellipsisOpen",      "Maybe",             "Well\u2026",             std::nullopt, {" maybe", true, true, false, false}},
        {"dotsOpen",          "Maybe",             "Wait...",                std::nullopt, {" maybe", true, true, false, false}},
        {"straightQuote",     "Hello",             "He said \"",             std::nullopt, {"hello", false, true, false, false}},
        {"leadingComma",      ", and more",        "Yes,",                   std::nullopt, {", and more", false, false, false, false}},
        {"planComma",         "But it rained.",    std::nullopt,             kComma,       {", but it rained.", true, true, false, true}},
        {"planRemoved",       "And then we left.", "x.",                     kRemoved,     {" and then we left.", true, true, false, true}},
        {"planName",          "Paris is lovely.",  "x.",                     kRemoved,     {" Paris is lovely.", true, false, false, true}},
        {"openQuote",         "\u201CHello there\u201D", "and",              std::nullopt, {" \u201Chello there\u201D", true, true, false, false}},
        {"digitStart",        "3 apples",          "and",                    std::nullopt, {" 3 apples", true, false, false, false}},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Result result = SentenceContinuation::continueSentence(row.text, row.before, keep,
                                                                     SentenceContinuation::nameTest(tagger), row.plan);
        // The text is compared by itself first, so that a wrong wording can be told from a wrong
        // flag, which only the next check catches.
        EXPECT_EQ(result.text, row.expected.text);
        EXPECT_EQ(result, row.expected);
    }
}

TEST(SentenceContinuation, TellsOpenSentences) {
    // A line break closes the sentence even without a stop, and spaces or a bracket after the end
    // mark do not open it again.
    for (const char* closed : {"", "   ", "Hello.", "Hello?", "Hello!)", "Hello. \t ", "Done\n"})
        EXPECT_FALSE(SentenceContinuation::leavesSentenceOpen(std::string(closed))) << closed;
    EXPECT_FALSE(SentenceContinuation::leavesSentenceOpen(std::nullopt));
    // Three dots do not end a sentence, unlike the single stop above.
    for (const char* open : {"Hello", "Hi,", "Wait..."}) EXPECT_TRUE(SentenceContinuation::leavesSentenceOpen(std::string(open))) << open;
}

TEST(SentenceContinuation, DropsDanglingStopsAndFindsFirstWords) {
    EXPECT_EQ(SentenceContinuation::dropDanglingStop("Call me if."), "Call me if");
    // Only the stop is taken out; the spaces after it stay.
    EXPECT_EQ(SentenceContinuation::dropDanglingStop("go to the.  "), "go to the  ");
    EXPECT_EQ(SentenceContinuation::dropDanglingStop("(and."), "(and");
    // No value means there is nothing to drop. That holds for a last word that can end a sentence,
    // for more than one dot, and for text without a word.
    for (const char* kept : {"This is mine.", "and..", "and...", ".", ""})
        EXPECT_EQ(SentenceContinuation::dropDanglingStop(kept), std::nullopt) << kept;
    // Marks around the word are cut off, but the apostrophe inside it belongs to it.
    EXPECT_EQ(SentenceContinuation::firstWord("(I'm) here"), "I'm");
    EXPECT_EQ(SentenceContinuation::firstWord("'Hello'"), "Hello");
    EXPECT_EQ(SentenceContinuation::firstWord("  "), "");
    // A lone ellipsis has no letter to lower, so the null name test given here must not be needed.
    EXPECT_EQ(SentenceContinuation::lowerStart("\u2026", {}, nullptr), std::nullopt);
}

TEST(SentenceContinuation, AsksTheTaggerOnlyWithText) {
    platform::FakeNameTagger tagger;
    tagger.addName("Acme", platform::NameTag::organizationName);
    EXPECT_FALSE(SentenceContinuation::startsWithName(tagger, "", "Acme"));
    EXPECT_FALSE(SentenceContinuation::startsWithName(tagger, "Acme", ""));
    // Has to come before the lookups below, which do reach the tagger. Either an empty text or an
    // empty word is enough to answer without asking it.
    EXPECT_EQ(tagger.calls(), 0);
    EXPECT_TRUE(SentenceContinuation::startsWithName(tagger, "Acme shipped it", "Acme"));
    // The end is exclusive: "Acme" fills positions 7 to 10 of an 11-character text, so 11 is the
    // last valid end. An end of 12 and the empty range 7 to 7 are turned down, not cut to fit.
    EXPECT_TRUE(SentenceContinuation::startsWithNameInRange(tagger, "we met Acme", 7, 11));
    EXPECT_FALSE(SentenceContinuation::startsWithNameInRange(tagger, "we met Acme", 7, 12));
    EXPECT_FALSE(SentenceContinuation::startsWithNameInRange(tagger, "we met Acme", 7, 7));
    EXPECT_FALSE(SentenceContinuation::startsWithNameInRange(tagger, "we met Acme", 0, 2));
}

} // namespace
} // namespace quillotte
