/*
 * Follows a user's edit from text comparison to a learned rule. CorrectionClassifier compares the
 * inserted text with the edited one, RulePromotion turns learnable spans into candidates, and
 * RuleEvidence counts decide which state a rule reaches. CorrectionLearning ties these together
 * and also reports applied rules that the edit undid, which must not come back as candidates. The
 * tables cover the thresholds and the word pairs; the single tests cover JSON coding, reversals
 * and the matching of applied rules.
 */
#include "DictationCore/Personalization/RulePromotion.h"
#include "DictationCore/Personalization/CorrectionClassifier.h"
#include "DictationCore/Personalization/CorrectionLearning.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace quillotte {
namespace {

using S = LearnedRuleState;

// Sets the first byte only, cast to eight bits, so numbers that differ by 256 give the same byte.
Uuid idOf(int n) {
    Uuid id;
    id.bytes[0] = static_cast<std::uint8_t>(n);
    return id;
}

// The evidence is written as occurrences, distinct sessions and reversals, in that order. An empty
// state means that the counts are still too low for a rule to have one.
struct StateRow {
    const char* name;
    RuleEvidence evidence;
    std::optional<LearnedRuleState> state;
    std::optional<LearnedRuleState> awaitingApproval;
};

// clang-format off
const StateRow kStateRows[] = {
    {"seenOnce",              {1, 1, 0}, std::nullopt,  std::nullopt},
    {"twiceInTwoDictations",  {2, 2, 0}, S::suggested,  S::suggested},
    {"thriceInOneDictation",  {3, 1, 0}, std::nullopt,  std::nullopt},
    {"thriceInTwoDictations", {3, 2, 0}, S::active,     S::suggested},
    {"oneReversal",           {5, 3, 1}, S::suggested,  S::suggested},
    {"twoReversals",          {0, 0, 2}, S::ignored,    S::ignored},
    {"twoReversalsManySeen",  {9, 9, 2}, S::ignored,    S::ignored},
    {"sessionsWithoutSeen",   {1, 5, 0}, std::nullopt,  std::nullopt},
};
// clang-format on

class Promotion : public ::testing::TestWithParam<StateRow> {};

// Both counts matter: {3, 1, 0} has three sightings in one session and gives no state, while {3,
// 2, 0} is active. Reversals outweigh them: one holds {5, 3, 1} at suggested, and two give ignored
// even for {9, 9, 2}.
TEST_P(Promotion, StateFromEvidence) {
    const StateRow& row = GetParam();
    EXPECT_EQ(RulePromotion::state(row.evidence), row.state);
    EXPECT_EQ(RulePromotion::stateAwaitingReview(row.evidence, false), row.state);
    // In this table the flag changes only a state that would be active, which becomes suggested;
    // suggested, ignored and absent states come out the same.
    EXPECT_EQ(RulePromotion::stateAwaitingReview(row.evidence, true), row.awaitingApproval);
}

INSTANTIATE_TEST_SUITE_P(RulePromotion, Promotion, ::testing::ValuesIn(kStateRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RulePromotion, PairChecks) {
    // clang-format off
    const struct { const char* first; const char* second; bool variant; } variants[] = {
        {"walk",    "walked",  true},  {"walk",  "walks",   true},  {"quick", "quickly", true},
        {"walking", "walk",    true},  {"happy", "happily", false}, {"Walk",  "walk",    false},
        {"run",     "runner",  false}, {"",      "s",       false}, {"Walk",  "WALKED",  true},
    };
    const struct { const char* before; const char* after; bool worth; } pairs[] = {
        {"a", "an", false}, {"teh", "the", true}, {"um", "", true}, {"color", "colors", false},
        {"Paris", "paris", true}, {"teh", "a", false},
    };
    // clang-format on
    for (const auto& v : variants) {
        SCOPED_TRACE(std::string(v.first) + "/" + v.second);
        // A pair is a variant when one word is the other plus a listed ending, in either order and
        // ignoring case. "happily" changes the stem and "runner" doubles a letter, so neither
        // counts. Words that differ only in case have no ending between them, and an empty word
        // has no stem.
        EXPECT_EQ(RulePromotion::isInflectionVariant(v.first, v.second), v.variant);
    }
    for (const auto& p : pairs) {
        SCOPED_TRACE(std::string(p.before) + "/" + p.after);
        // A removal such as "um" to nothing is worth learning, and so is a change of case alone.
        // "color" to "colors" is refused as an inflection.
        EXPECT_EQ(RulePromotion::isWorthLearning(p.before, p.after), p.worth);
    }
}

TEST(RulePromotion, CandidatesFromLearnableSpansWithinLimits) {
    const auto analysis = CorrectionClassifier::analyze("I met Kelvin at x and the note book is here",
                                                        "I met Kelvo at and the notebook is here");
    // Three places differ, but the dropped "x" gives no candidate, which leaves the name and the
    // merged "note book".
    const auto candidates = RulePromotion::candidates(analysis, 4, 60);
    ASSERT_EQ(candidates.size(), 2u);
    // The before text is lowercased while the after text keeps its capitals. The context comes
    // from the inserted text, as the "x" in "at x and" shows, since the edited text no longer has
    // it.
    EXPECT_EQ(candidates[0], (LearnedRuleCandidate{"kelvin", "Kelvo", CorrectionKind::recognitionFix, "I met", "at x and"}));
    // The separator U+001F keeps the two halves of the key apart. The \x escape takes every hex
    // digit that follows it, and ends here because "K" is not one.
    EXPECT_EQ(candidates[0].key(), "kelvin\x1FKelvo");
    EXPECT_EQ(candidates[1].after, "notebook");

    // Five words on one side are too many for a limit of four.
    const auto wide = CorrectionClassifier::analyze("go a b c d e now", "go abcde now");
    // Confirms that the classifier did produce a learnable span, so the empty lists below come
    // from the limits passed to candidates.
    ASSERT_EQ(wide.learnableSpans().size(), 1u);
    EXPECT_TRUE(RulePromotion::candidates(wide, 4, 60).empty());
    EXPECT_EQ(RulePromotion::candidates(wide, 5, 60).size(), 1u);
    // The word limit of five lets this span through, so the last argument must be what refuses it:
    // both "a b c d e" and "abcde" are longer than four characters.
    EXPECT_TRUE(RulePromotion::candidates(wide, 5, 4).empty());
}

// An empty before marks a row that must yield no candidate, so this table cannot describe a
// candidate whose own before text is empty.
struct PromotedRow {
    const char* name;
    const char* inserted;
    const char* final;
    // Empty: no candidate.
    const char* before;
    const char* after;
};

// clang-format off
const PromotedRow kPromotedRows[] = {
    {"dottedAbbreviation",   "meet at 3 pm",             "meet at 3 p.m.",             "pm",        "p.m."},
    {"dottedMidSentence",    "see you at 3 pm tomorrow", "see you at 3 p.m. tomorrow", "pm",        "p.m."},
    {"dottedLatin",          "bring snacks eg crisps",   "bring snacks e.g. crisps",   "eg",        "e.g."},
    {"lettersDotted",        "meet at 3 p m",            "meet at 3 p.m.",             "",          ""},
    {"mergeBeforeFullStop",  "we keep the note book.",   "we keep the notebook.",      "note book", "notebook"},
    {"ordinaryEnding",       "I walk home",              "I walked home",              "",          ""},
    {"endingAtSentenceStart","Walk to the shop.",        "Walked to the shop.",        "",          ""},
    // A listed ending screens a pair out whatever its case: "er" and "d".
    {"endingGainingCapital", "we use dock for builds",   "we use Docker for builds",   "",          ""},
    {"endingD",              "restart system now",       "restart systemd now",        "",          ""},
    // A spelling that sounds nothing like the words is a change of meaning;
    // one word for one word is a recognition fix when the sounds match.
    {"shorthandSpelling",    "run cube control get pods", "run kubectl get pods",      "",          ""},
    {"shorthandOneWord",     "query the sequel table",   "query the sql table",        "sequel",    "sql"},
    {"homophone",            "put it over their",        "put it over there",          "their",     "there"},
    {"nameSpeltTheirWay",    "ask aiden about it",       "ask Aidan about it",         "aiden",     "Aidan"},
    {"otherSpelling",        "ten meters away",          "ten metres away",            "meters",    "metres"},
    {"ourSpelling",          "the color is off",         "the colour is off",          "color",     "colour"},
};
// clang-format on

class PromotedRule : public ::testing::TestWithParam<PromotedRow> {};

// Punctuation is kept only where it belongs to the word: "pm" to "p.m." keeps its last dot, while
// "notebook." at the end of a sentence is learned as "notebook".
TEST_P(PromotedRule, WritesWhatTheUserWrote) {
    const PromotedRow& row = GetParam();
    const auto candidates = RulePromotion::candidates(CorrectionClassifier::analyze(row.inserted, row.final), 4, 60);
    if (std::string(row.before).empty()) {
        EXPECT_TRUE(candidates.empty());
        return;
    }
    ASSERT_EQ(candidates.size(), 1u);
    EXPECT_EQ(candidates[0].before, row.before);
    EXPECT_EQ(candidates[0].after, row.after);
    // Candidates have to pass the same pair check that PairChecks tests directly, so the two must
    // not drift apart.
    EXPECT_TRUE(RulePromotion::isWorthLearning(candidates[0].before, candidates[0].after));
}

INSTANTIATE_TEST_SUITE_P(RulePromotion, PromotedRule, ::testing::ValuesIn(kPromotedRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RulePromotion, ReversedRulesAreListedOnce) {
    const auto analysis = CorrectionClassifier::analyze("the cat and the dog", "teh cat and teh dog");
    const std::vector<RulePromotion::AppliedRuleMark> applied = {{idOf(1), "teh", "the"}, {idOf(2), "dgo", "dog"}};
    // The edit turns "the" back into "teh" in two places, yet rule 1 is listed once. Rule 2 wrote
    // "dog", which the edit leaves alone, so it is not reversed.
    EXPECT_EQ(RulePromotion::reversedRules(analysis, applied), std::vector<Uuid>{idOf(1)});
    EXPECT_TRUE(RulePromotion::reversedRules(analysis, {}).empty());
}

// The flag says whether the sighting belongs to a new session: {4, 2, 1} becomes {5, 2, 1} without
// it and {5, 3, 1} with it. Empty evidence gains its first session either way. A reversal raises
// only the last count.
TEST(RuleEvidence, RecordingAndCoding) {
    EXPECT_EQ(RuleEvidence{}.recordingOccurrence(false), (RuleEvidence{1, 1, 0}));
    EXPECT_EQ((RuleEvidence{4, 2, 1}).recordingOccurrence(false), (RuleEvidence{5, 2, 1}));
    EXPECT_EQ((RuleEvidence{4, 2, 1}).recordingOccurrence(true), (RuleEvidence{5, 3, 1}));
    EXPECT_EQ((RuleEvidence{4, 2, 1}).recordingReversal(), (RuleEvidence{4, 2, 2}));

    const RuleEvidence e{7, 3, 1};
    // Compares the dumped text, so the names and order of the keys are fixed along with the
    // values.
    EXPECT_EQ(e.encoded().dump(), R"({"occurrences":7,"distinctSessions":3,"reversals":1})");
    EXPECT_EQ(RuleEvidence::decoded(e.encoded()), e);
    // Decoding gives nothing rather than filling gaps: a missing count, a count written as a
    // string and an array are all refused.
    EXPECT_FALSE(RuleEvidence::decoded(nlohmann::ordered_json::parse(R"({"occurrences":7,"reversals":1})")));
    EXPECT_FALSE(RuleEvidence::decoded(nlohmann::ordered_json::parse(R"({"occurrences":"7","distinctSessions":3,"reversals":1})")));
    EXPECT_FALSE(RuleEvidence::decoded(nlohmann::ordered_json::parse("[1,2,3]")));
}

TEST(LearnedRuleState, RawValuesAndTitles) {
    EXPECT_EQ(rawValue(S::suggested), "suggested");
    EXPECT_EQ(fromRawValue<S>("ignored"), S::ignored);
    // Raw values are matched with their case, so the display title "Active" cannot be read back as
    // a state.
    EXPECT_EQ(fromRawValue<S>("Active"), std::nullopt);
    EXPECT_EQ(title(S::active), "Active");
}

TEST(CorrectionLearning, CasingFixLearnsNothing) {
    const auto outcome = CorrectionLearning::learn({"hello world", "Hello world", idOf(9), {}});
    ASSERT_EQ(outcome.analysis.spans.size(), 1u);
    EXPECT_EQ(outcome.analysis.spans[0].kind, CorrectionKind::casingOnly);
    // The analysis still holds the casing span, so isEmpty does not count spans; it reports that
    // nothing was learned or reversed.
    EXPECT_TRUE(outcome.isEmpty());
    EXPECT_TRUE(CorrectionLearningOutcome::empty().isEmpty());
    EXPECT_TRUE(CorrectionLearningOutcome::empty().analysis.spans.empty());
}

TEST(CorrectionLearning, UndoingAnAppliedRuleIsNotLearnedBackwards) {
    // The rule wrote "the" for "teh" and the edit puts "teh" back. Taken by itself that edit would
    // suggest a rule from "the" to "teh", the opposite of the applied one.
    const CorrectionLearningInput input{"see the cat", "see teh cat", idOf(9), {{idOf(1), "teh", "the"}}};
    const auto outcome = CorrectionLearning::learn(input);
    EXPECT_EQ(outcome.reversedRuleIdentifiers, std::vector<Uuid>{idOf(1)});
    EXPECT_TRUE(outcome.candidates.empty());

    // An edit that undoes a rule is not learned backwards, and the same edit
    // without the applied rule is a candidate.
    const CorrectionLearningInput undo{"ask kelvin today", "ask kelvo today", idOf(9), {{idOf(2), "kelvo", "kelvin"}}};
    EXPECT_EQ(CorrectionLearning::learn(undo).reversedRuleIdentifiers, std::vector<Uuid>{idOf(2)});
    EXPECT_TRUE(CorrectionLearning::learn(undo).candidates.empty());
    // The same edit with no applied rules yields a candidate, which shows that the empty list
    // above is due to the reversal and not to the words.
    const auto fresh = CorrectionLearning::learn({"ask kelvin today", "ask kelvo today", idOf(9), {}});
    ASSERT_EQ(fresh.candidates.size(), 1u);
    EXPECT_EQ(fresh.candidates[0].before, "kelvin");
}

TEST(CorrectionLearning, UndoingADottedRuleIsRecognised) {
    // The two sides differ only in their dots, so the comparison with the rule has to keep them;
    // without them "p.m." and "pm" would look the same and no reversal would be seen.
    const CorrectionLearningInput input{"meet at 3 p.m. today", "meet at 3 pm today", idOf(9), {{idOf(1), "pm", "p.m."}}};
    const auto outcome = CorrectionLearning::learn(input);
    EXPECT_EQ(outcome.reversedRuleIdentifiers, std::vector<Uuid>{idOf(1)});
    EXPECT_TRUE(outcome.candidates.empty());
}

TEST(CorrectionLearning, MatchAppliedRules) {
    // Mark 3 replaces "x" with nothing, so it leaves no trace in a final text to look for, and
    // none of the checks below expects it.
    const std::vector<CorrectionLearning::RuleCandidateMark> marks = {
        {idOf(1), "nu york", "new york"}, {idOf(2), "teh", "the"}, {idOf(3), "x", ""}, {idOf(4), "kelvin", "Kelvo"}};
    using Mark = RulePromotion::AppliedRuleMark;
    // An empty raw transcript drops the check on the rule's input, so finding the replacement in
    // the final text is enough. Case is ignored, as "New York" satisfies "new york", but "newyork"
    // does not.
    EXPECT_EQ(CorrectionLearning::matchAppliedRules(marks, "", "we met in New York today"),
              (std::vector<Mark>{{idOf(1), "nu york", "new york"}}));
    EXPECT_TRUE(CorrectionLearning::matchAppliedRules(marks, "", "we met in newyork today").empty());
    // The result follows the order of the marks, not of the text, where "Kelvo" comes before "New
    // York".
    EXPECT_EQ(CorrectionLearning::matchAppliedRules(marks, "met Kelvin in nu york", "met Kelvo in New York"),
              (std::vector<Mark>{{idOf(1), "nu york", "new york"}, {idOf(4), "kelvin", "Kelvo"}}));
    // With a raw transcript, the rule's input must have been heard.
    EXPECT_TRUE(CorrectionLearning::matchAppliedRules(marks, "met Kelvo", "met Kelvo").empty());
    EXPECT_TRUE(CorrectionLearning::matchAppliedRules({}, "a", "b").empty());
}

} // namespace
} // namespace quillotte
