/*
 * Checks the two halves of dictionary handling: turning written lines into rules, and applying
 * rules to dictated text. A rule pairs a spoken form with a written one; a term has no spoken
 * form, so it corrects the spelling of its own word. The apply tests push rows of rules and text
 * through one call and name the row when it fails. Rows of the second table can also record an
 * answer that is known to come out wrong, and these are checked the other way round.
 */
#include "DictationCleanup/Rules/DictionaryRules.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quillotte {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

DictionaryRule rule(std::string spoken, std::string written) { return {std::move(spoken), std::move(written)}; }
DictionaryRule term(std::string written) { return {std::nullopt, std::move(written)}; }

TEST(DictionaryRules, ParsesRulesAndTerms) {
    // Spaces around either side are trimmed, which makes the second line a duplicate of the first,
    // so two lines give one rule.
    EXPECT_THAT(DictionaryRules::parse({"Jason => JSON", "  Jason   =>  JSON  "}), ElementsAre(rule("Jason", "JSON")));
    EXPECT_THAT(DictionaryRules::parse({"jason=>JSON"}), ElementsAre(rule("jason", "JSON")));
    // A line with an arrow and one empty side is dropped; it does not fall back to being a term.
    EXPECT_THAT(DictionaryRules::parse({"=> JSON", "jason =>", "   ", ""}), IsEmpty());
    // Two arrows leave no single split, so the whole line is taken as a term.
    EXPECT_THAT(DictionaryRules::parse({"JSON", "a => b => c"}), ElementsAre(term("JSON"), term("a => b => c")));
    // Lines that differ only in case count as duplicates and the first spelling stays, so "jason
    // => json" cannot undo "Jason => JSON".
    EXPECT_THAT(DictionaryRules::parse({"Jason => JSON", "jason => json", "iPhone", "IPHONE"}),
                ElementsAre(rule("Jason", "JSON"), term("iPhone")));
}

// Rules are held in the order they are passed, because the longestFirst rows give the same two
// rules in both orders and expect the same answer.
struct ApplyRow {
    const char* name;
    std::vector<DictionaryRule> rules;
    std::string input;
    std::string expected;
};

// With no rules the text comes back untouched, double spaces included; once a rule is given, runs
// of spaces fold to one. A comma inside a phrase does not stop a match and is lost with it, while
// a hyphen standing alone counts as a word and does stop it. The written form goes in exactly as
// spelled, so "Gonna go" becomes "going to go" with no capital.
TEST(DictionaryRules, AppliesPhrasesAndSpellings) {
    // This phrase is the start of the next one, so "new york city" fits both. The longer must win,
    // or the result would be "New York city".
    const DictionaryRule newYork = rule("new york", "New York");
    const DictionaryRule nyc = rule("new york city", "NYC");
    // clang-format off
    const ApplyRow rows[] = {
        {"noRules",            {},                         "a  b\nc",                    "a  b\nc"},
        {"emptyText",          {newYork},                  "",                           ""},
        {"phraseKeepsMarks",   {rule("gonna", "going to")}, "I'm gonna go.",             "I'm going to go."},
        {"noCaseCarried",      {rule("gonna", "going to")}, "Gonna go",                  "going to go"},
        {"twoWordPhrase",      {newYork},                  "we flew to new york.",       "we flew to New York."},
        {"commaInsidePhrase",  {newYork},                  "new, york",                  "New York"},
        {"hyphenIsAWord",      {newYork},                  "new - york",                 "new - york"},
        {"longestFirst",       {newYork, nyc},             "new york city",              "NYC"},
        {"longestFirstAgain",  {nyc, newYork},             "new york city",              "NYC"},
        {"plainTerm",          {term("iPhone")},           "my iphone, your IPHONE",     "my iPhone, your iPhone"},
        {"twoWordTermInert",   {term("New York")},         "new york",                   "new york"},
        {"spellingOfARule",    {rule("jason", "JSON")},    "jason and json",             "JSON and JSON"},
        {"marksOnlySpoken",    {rule("...", "ellipsis")},  "wait ... ellipsis",          "wait ... ellipsis"},
        // Line breaks survive even when a rule is given.
        {"keepsLineBreaks",    {newYork},                  "to new york\n\nnew line  here", "to New York\n\nnew line here"},
        // A written form ending in a mark gets no second copy of it.
        {"noDoubledStop",      {term("Dr.")},              "call dr. smith",             "call Dr. smith"},
        {"extraMarkKept",      {term("Dr.")},              "ask dr.,",                   "ask Dr.,"},
        {"phraseEndsInMark",   {rule("et cetera", "etc.")}, "and et cetera.",            "and etc."},
        // Quotes and brackets around a replaced phrase or term stay balanced.
        {"quotedPhrase",       {newYork},                  "to \"new york\" soon",       "to \"New York\" soon"},
        {"bracketedPhrase",    {newYork},                  "(new york) is big",          "(New York) is big"},
        {"bracketedTerm",      {term("iPhone")},           "my (iphone), \u201Ciphone\u201D", "my (iPhone), \u201CiPhone\u201D"},
        {"noDoubledOpening",   {term("(TM)")},             "brand (tm)",                 "brand (TM)"},
    };
    // clang-format on
    for (const ApplyRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(DictionaryRules::apply(row.input, row.rules), row.expected);
    }
}

// Rows that leave out the last value get a null miss and are compared in the ordinary way.
struct MarkedRow {
    const char* name;
    std::vector<DictionaryRule> rules;
    std::string input;
    std::string expected;
    // Still wrong; the row says what is right and why it is missed.
    const char* miss = nullptr;
};

// A term whose marks cannot be said (".NET", "No.", "Yahoo!") is no spelling
// of the bare word left when they are dropped: that word is the speaker's own.
TEST(DictionaryRules, TermsWithMarksTakeOnlyWordsThatShowThem) {
    // Without its dot this is the plain word "net". In "a net. then .net." the first word has a
    // stop behind it, not in front, so only the second changes. A term does not answer to "dot
    // net" either; that takes a rule with a spoken form.
    const DictionaryRule dotNet = term(".NET");
    // clang-format off
    const MarkedRow rows[] = {
        {"leadingDotSparesWord", {dotNet},                  "the net result was good",    "the net result was good"},
        {"leadingDotBesideMore", {dotNet, term("C#")},      "a c and a net loss",         "a c and a net loss"},
        {"leadingDotShown",      {dotNet},                  "ported to .net, (.net)",     "ported to .NET, (.NET)"},
        {"leadingDotAfterStop",  {dotNet},                  "a net. then .net.",          "a net. then .NET."},
        {"saidWithItsMarkName",  {dotNet},                  "ported to dot net",          "ported to dot net"},
        {"trailingDotSparesWord",{term("No.")},             "no i said no",               "no i said no"},
        {"trailingDotShown",     {term("No.")},             "item no. 5",                 "item No. 5"},
        {"bangSparesWord",       {term("Yahoo!")},          "yahoo we won",               "yahoo we won"},
        {"bangShown",            {term("Yahoo!")},          "on yahoo! mail",             "on Yahoo! mail"},
        {"marksSpacedOff",       {term("Yahoo !")},         "yahoo we won",               "yahoo we won"},
        {"innerMarksKept",       {term("Node.js"), term("ASP.NET")}, "node.js and asp.net", "Node.js and ASP.NET"},
        {"innerMarksNotBare",    {term("Node.js")},         "the node is down",           "the node is down"},
        {"noMarksAsBefore",      {term("iPhone")},          "my iphone.",                 "my iPhone."},
        {"spokenWithMarks",      {rule(".net", ".NET")},    "net gain on .net",           "net gain on .NET"},
        {"spokenPhraseAsBefore", {rule("dot net", ".NET")}, "ported to dot net.",         "ported to .NET."},
        {"sentenceStopLooksLikeAbbreviation", {term("No.")}, "she said no.", "she said no.",
         "a full stop after the word reads as the term's own"},
    };
    // clang-format on
    for (const MarkedRow& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string result = DictionaryRules::apply(row.input, row.rules);
        // A row with a miss passes while the result differs from the right answer and fails as
        // soon as they agree, so an outdated miss cannot stay in the table unnoticed.
        if (row.miss == nullptr) {
            EXPECT_EQ(result, row.expected);
        } else {
            EXPECT_NE(result, row.expected) << "now right: remove the row's miss (" << row.miss << ")";
        }
    }
}

} // namespace
} // namespace quillotte
