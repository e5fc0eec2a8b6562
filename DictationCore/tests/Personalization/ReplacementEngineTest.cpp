/*
 * Runs replacement rules over short dictated texts and compares both the rewritten text and the
 * list of applied replacements. One table covers exact matching, through apply and through
 * applyWithPhrases with fuzzy matching off; a second covers near misses with it on. The remaining
 * tests add a known-word predicate, which holds fuzzy matching back from ordinary words, and pin
 * the order of the applied list. One calls applyFuzzy directly to follow the walk over joined word
 * pairs.
 */
#include "DictationCore/Personalization/ReplacementEngine.h"
#include "DictationCore/Personalization/WordListKnownWords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillotte {
namespace {

// Only the last byte is set, cast to eight bits, so 257 would give the same byte as 1. Rules
// compared within one test need numbers that stay distinct after that cast.
Uuid idOf(int n) {
    Uuid id;
    id.bytes[15] = static_cast<std::uint8_t>(n);
    return id;
}

// The two flags come in the opposite order to the struct: this helper takes fuzzy before enabled,
// while ReplacementRule is filled with enabled before fuzzy. A call ending in "false, false"
// therefore makes a disabled, non-fuzzy rule.
ReplacementRule rule(int n, std::string match, std::string replacement, bool fuzzy = false, bool enabled = true) {
    return {idOf(n), std::move(match), std::move(replacement), enabled, fuzzy};
}

// The matched list holds the words as they stood in the text, not as the rule spells them: "KELVO"
// for a rule on "kelvo", and "new  york" with both its spaces. An empty list means that no
// replacement is expected.
struct ExactRow {
    const char* name;
    std::vector<ReplacementRule> rules;
    const char* text;
    const char* expected;
    std::vector<std::string> matched;
};

// clang-format off
const ExactRow kExactRows[] = {
    {"noRules",              {},                                                        "call kelvo",     "call kelvo",            {}},
    {"onlyDisabled",         {rule(1, "kelvo", "Kelvo Labs", false, false)},            "call kelvo",     "call kelvo",            {}},
    {"punctuationMatch",     {rule(1, "!!", "bang")},                                   "wow !! now",     "wow !! now",            {}},
    {"caseIgnored",          {rule(1, "kelvo", "Kelvo Labs")},                          "KELVO rocks",    "Kelvo Labs rocks",      {"KELVO"}},
    {"punctuationKept",      {rule(1, "kelvo", "Kelvo Labs")},                          "call kelvo, now", "call Kelvo Labs, now", {"kelvo"}},
    {"phraseNeedsSpace",     {rule(1, "new york", "New York")},                         "in new, york",   "in new, york",          {}},
    {"phraseAcrossSpace",    {rule(1, "new york", "New York")},                         "in new  york",   "in New York",           {"new  york"}},
    {"matchByWordsOnly",     {rule(1, "e.g.", "for example")},                          "see e.g. this",  "see e.g. this",         {}},
    {"matchWordsSpaced",     {rule(1, "e.g.", "for example")},                          "see e g this",   "see for example this",  {"e g"}},
    {"longestWins",          {rule(1, "new", "NEW"), rule(2, "new york", "New York")},  "new york city",  "New York city",         {"new york"}},
    {"leftToRightNoOverlap", {rule(1, "a b", "X"), rule(2, "b c", "Y")},                "a b c",          "X c",                   {"a b"}},
    {"earlierOfEqualMatches",{rule(1, "Kelvo", "first"), rule(2, "kelvo", "second")},   "kelvo",          "first",                 {"kelvo"}},
    // One word with marks speech cannot say: its bare word is the speaker's
    // own, and where the text shows the marks they are not written twice.
    {"leadingMarkSparesWord",{rule(1, ".NET", ".NET")},                                 "the net result", "the net result",        {}},
    {"leadingMarkShown",     {rule(1, ".NET", ".NET")},                                 "use .NET now",   "use .NET now",          {}},
    {"sharpSparesLetter",    {rule(1, "C#", "C#")},                                     "i got a c",      "i got a c",             {}},
    {"plusSparesLetter",     {rule(1, "C++", "C++")},                                   "plan c or c++",  "plan c or c++",         {}},
    {"trailingDotSparesWord",{rule(1, "No.", "No.")},                                   "no thanks",      "no thanks",             {}},
    {"handleSparesName",     {rule(1, "@sam", "@sam")},                                 "ask sam",        "ask sam",               {}},
    {"marksBetweenWords",    {rule(1, "Node.js", "Node.js")},                           "in node js",     "in Node.js",            {"node js"}},
    {"spacesAreNoMarks",     {rule(1, " kelvo ", "Kelvo")},                             "call kelvo",     "call Kelvo",            {"kelvo"}},
};
// clang-format on

class ExactReplacement : public ::testing::TestWithParam<ExactRow> {};

// Rows with two rules show how overlaps are settled. In "new york city" the longer rule wins
// though it is listed second; in "a b c" the rule for "a b" uses up the "b", so "b c" is no longer
// found. When two rules match the same stretch equally, the one listed first is applied.
TEST_P(ExactReplacement, Apply) {
    const ExactRow& row = GetParam();
    const ReplacementResult result = ReplacementEngine::apply(row.text, row.rules);
    EXPECT_EQ(result.text, row.expected);
    // Must stop the test on a mismatch, since the loop indexes result.applied by the length of
    // row.matched and would read past the end of a shorter list.
    ASSERT_EQ(result.applied.size(), row.matched.size());
    for (std::size_t i = 0; i < row.matched.size(); ++i) {
        EXPECT_EQ(result.applied[i].matched, row.matched[i]);
        EXPECT_FALSE(result.applied[i].wasFuzzy);
    }
    // The count is taken from the result itself, so it has to agree with the number of applied
    // entries, including zero for the rows where nothing matches.
    EXPECT_EQ(ReplacementEngine::resultCount(result), row.matched.size());
    // Without fuzzy matching the combined pass is exactly the exact pass.
    EXPECT_EQ(ReplacementEngine::applyWithPhrases(row.text, row.rules, false), result);
}

// GoogleTest needs parameter names that are unique and made of letters, digits or underscores, so
// a new row's name must keep to that.
INSTANTIATE_TEST_SUITE_P(ReplacementEngine, ExactReplacement, ::testing::ValuesIn(kExactRows),
                         [](const auto& info) { return std::string(info.param.name); });

// Covers near-miss matching without a known-word predicate, so a row that leaves the text alone
// does so through the engine's own limits: length, distance, ambiguity, protected words or word
// endings.
struct FuzzyRow {
    const char* name;
    std::vector<ReplacementRule> rules;
    const char* text;
    const char* expected;
    const char* matched;  // empty: nothing replaced
};

// clang-format off
const FuzzyRow kFuzzyRows[] = {
    {"oneSubstitution",       {rule(1, "zorbex", "Zorbex", true)},                                   "the zorbax works",  "the Zorbex works", "zorbax"},
    {"muchLonger",            {rule(1, "zorbex", "Zorbex", true)},                                   "the zorbexitor",    "the zorbexitor",   ""},
    {"threeCharacterWord",    {rule(1, "zor", "Zor", true)},                                         "a zox b",           "a zox b",          ""},
    {"fuzzyNotAllowed",       {rule(1, "zorbex", "Zorbex")},                                         "the zorbax",        "the zorbax",       ""},
    {"twoWordMatch",          {rule(1, "zor bex", "Zorbex", true)},                                  "the zorbax",        "the zorbax",       ""},
    {"ambiguousCandidates",   {rule(1, "zorbex", "Zorbex", true), rule(2, "zorbax", "Zorbax", true)}, "the zorbox",        "the zorbox",       ""},
    {"sameMatchTwice",        {rule(1, "zorbex", "Zorbex", true), rule(2, "zorbex", "Zorbex", true)}, "the zorbax",        "the zorbax",       ""},
    {"protectedByOtherMatch", {rule(1, "zorbex", "Zorbex", true), rule(2, "zorbax", "ZX")},           "the zorbax",        "the ZX",           ""},
    {"protectedByReplacement",{rule(1, "zorbex", "Zorbax Labs", true)},                              "the zorbax",        "the zorbax",       ""},
    {"disabledDoesNotProtect",{rule(1, "zorbex", "Zorbex", true), rule(2, "zorbax", "ZX", false, false)}, "the zorbax",    "the Zorbex",       "zorbax"},
    {"phoneticKeyDistanceTwo",{rule(1, "phonex", "Phonex", true)},                                   "the fonex",         "the Phonex",       "fonex"},
    // Same key "fnks" as "fonix": two characters longer is a near miss, three is not.
    {"sameKeyLongerByTwo",    {rule(1, "fonix", "Fonix", true)},                                     "the phoniks",       "the Fonix",        "phoniks"},
    {"sameKeyLongerByThree",  {rule(1, "fonix", "Fonix", true)},                                     "the phoneeks",      "the phoneeks",     ""},
    {"joinedPair",            {rule(1, "zorbex", "Zorbex", true)},                                   "ask zor bex now",   "ask Zorbex now",   "zor bex"},
    {"joinedPairHyphen",      {rule(1, "zorbex", "Zorbex", true)},                                   "ask zor-bex now",   "ask zor-bex now",  ""},
    {"joinedPairTooShort",    {rule(1, "zobex", "Zobex", true)},                                     "ask zo bex now",    "ask zo bex now",   ""},
    // The match said with an ending is the speaker's word: the bare
    // replacement would drop the ending.
    {"pluralStays",           {rule(1, "kelvo", "Kelvo", true)},                                     "the kelvos are here", "the kelvos are here", ""},
    {"esPluralStays",         {rule(1, "zorbex", "Zorbex", true)},                                   "two zorbexes broke", "two zorbexes broke", ""},
    {"possessiveStays",       {rule(1, "kubernetes", "Kubernetes", true)},                           "kubernetes's api is down", "kubernetes's api is down", ""},
    {"plainSNoApostrophe",    {rule(1, "sarah", "Sarah", true)},                                     "sarahs idea",       "sarahs idea",      ""},
    {"joinedPluralStays",     {rule(1, "kelvo", "Kelvo", true)},                                     "the kel vos left",  "the kel vos left", ""},
    {"shorterNearMiss",       {rule(1, "sarah", "Sarah", true)},                                     "sara said so",      "Sarah said so",    "sara"},
};
// clang-format on

class FuzzyReplacement : public ::testing::TestWithParam<FuzzyRow> {};

// With rules for both "zorbex" and "zorbax", the word "zorbox" is one letter from each, so neither
// is chosen. A word that an enabled rule matches or writes is also left alone by the fuzzy pass:
// "zorbax" stays when the replacement is "Zorbax Labs", yet becomes "Zorbex" when the rule naming
// it is disabled.
TEST_P(FuzzyReplacement, ApplyWithPhrases) {
    const FuzzyRow& row = GetParam();
    const ReplacementResult result = ReplacementEngine::applyWithPhrases(row.text, row.rules, true);
    EXPECT_EQ(result.text, row.expected);
    std::vector<AppliedReplacement> fuzzy;
    // The applied list mixes exact and fuzzy entries, so the fuzzy ones are picked out before they
    // are counted.
    for (const auto& a : result.applied)
        if (a.wasFuzzy) fuzzy.push_back(a);
    // An empty matched rules out only fuzzy replacements. In protectedByOtherMatch the text still
    // changes, from "the zorbax" to "the ZX", through the exact rule.
    if (std::string(row.matched).empty()) {
        EXPECT_TRUE(fuzzy.empty());
    } else {
        // One entry is expected even for a joined pair: "zor bex" is recorded as a single match
        // spanning both words and the space. A hyphen between them prevents the join, as
        // joinedPairHyphen shows.
        ASSERT_EQ(fuzzy.size(), 1u);
        EXPECT_EQ(fuzzy[0].matched, row.matched);
    }
}

INSTANTIATE_TEST_SUITE_P(ReplacementEngine, FuzzyReplacement, ::testing::ValuesIn(kFuzzyRows),
                         [](const auto& info) { return std::string(info.param.name); });

// Without the known-word test a fuzzy rule rewrites ordinary words near it;
// with it, they stay.
TEST(ReplacementEngine, KnownWordsAreNeverReplacedFuzzily) {
    const std::vector<ReplacementRule> rules = {rule(1, "Kelvo", "Kelvo", true), rule(2, "notebok", "Notebok", true)};
    // Holds "note", "book" and "notebook", so the pair and the single word are both covered.
    // "kelvu" is left out, which is what lets the last check replace it.
    const WordListKnownWords english{"kelp", "helvo", "notebook", "note", "book", "shelve"};
    // Offers the rule for "notebok" two openings: "notebook" is one letter longer, and "note book"
    // spells the same when joined.
    const std::string text = "shelve the note book and the notebook";

    const ReplacementResult unchecked = ReplacementEngine::applyWithPhrases(text, rules, true);
    // Shows that the rules do reach this text when no predicate is given; otherwise the unchanged
    // text below would prove nothing about the predicate.
    EXPECT_NE(unchecked.text, text) << "the fault this guards against: ordinary words rewritten";

    const ReplacementResult checked = ReplacementEngine::applyWithPhrases(text, rules, true, knownWordPredicate(english));
    EXPECT_EQ(checked.text, text);
    EXPECT_TRUE(checked.applied.empty());

    // An unknown near miss is still fixed.
    const ReplacementResult fixed =
        ReplacementEngine::applyWithPhrases("ask kelvu now", rules, true, knownWordPredicate(english));
    // "kelvu" is one substitution from "Kelvo" and is not in the list, so the predicate does not
    // hold it back.
    EXPECT_EQ(fixed.text, "ask Kelvo now");
}

// Two ordinary words written apart are what the speaker said, whatever the
// two would spell written together.
TEST(ReplacementEngine, JoinedPairsOfTwoKnownWordsStay) {
    // "zor" is listed and "bex" is not, so the last row has one known half and one unknown. That
    // is enough for the join to go ahead; only a pair with both halves known is kept apart.
    const WordListKnownWords english{"i", "am", "in", "tune", "with", "the", "team", "we", "met", "at", "wood",
                                     "street", "ask", "now", "zor"};
    // clang-format off
    const struct { const char* name; ReplacementRule rule; const char* text; const char* expected; } rows[] = {
        {"inTune",         rule(1, "intune", "Intune", true), "I am in tune with the team", "I am in tune with the team"},
        {"atWood",         rule(1, "atwood", "Atwood", true), "we met at wood street",      "we met at wood street"},
        {"oneHalfUnknown", rule(1, "zorbex", "Zorbex", true), "ask zor bex now",            "ask Zorbex now"},
    };
    // clang-format on
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const ReplacementResult result =
            ReplacementEngine::applyWithPhrases(row.text, {row.rule}, true, knownWordPredicate(english));
        // "in tune" and "at wood" join to exactly the rule's match, with no letter different, so
        // it is the known-word test and not the distance that keeps them.
        EXPECT_EQ(result.text, row.expected);
    }
}

// The list follows the order of the passes, not the order of the text: "zorbax" comes first in the
// sentence, but "acme" is applied by the exact pass and is listed first.
TEST(ReplacementEngine, ExactReplacementsAreListedBeforeFuzzyOnes) {
    const std::vector<ReplacementRule> rules = {rule(1, "zorbex", "Zorbex", true), rule(2, "acme", "ACME")};
    const ReplacementResult result = ReplacementEngine::applyWithPhrases("zorbax and acme", rules, true);
    EXPECT_EQ(result.text, "Zorbex and ACME");
    ASSERT_EQ(result.applied.size(), 2u);
    EXPECT_EQ(result.applied[0], (AppliedReplacement{idOf(2), "acme", "ACME", false}));
    EXPECT_EQ(result.applied[1], (AppliedReplacement{idOf(1), "zorbax", "Zorbex", true}));
}

TEST(ReplacementEngine, JoinedPairWalkContinuesAfterTheRemovedWord) {
    const std::vector<ReplacementRule> rules = {rule(1, "zorbex", "Zorbex", true)};
    // Joining the first pair leaves one word fewer, so the walk has to carry on from the right
    // place to find the second "zor bex". A position that skipped a word would leave that pair
    // unjoined. The full stop after the last word has to survive the join.
    const ReplacementResult result = ReplacementEngine::applyFuzzy("zor bex zor bex.", rules, 1, 4);
    EXPECT_EQ(result.text, "Zorbex Zorbex.");
    ASSERT_EQ(result.applied.size(), 2u);
    EXPECT_EQ(result.applied[1].matched, "zor bex");
}

} // namespace
} // namespace quillotte
