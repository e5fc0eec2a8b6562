/*
 * Checks the rules that steer text clean-up: built-in ones with keys that can be switched off,
 * fixed ones without a switch, and sentences the user adds. The built-in tests look at table
 * contents, key lookup and filtering by subject. The own-rule tests go from validating one
 * sentence, through cleaning a stored list, to merging two lists. Those steps share the limit of
 * 12 rules and the same idea of a duplicate.
 */
#include "DictationCore/Rules/CleanupRuleBook.h"

#include <gtest/gtest.h>

#include <string>

namespace quillotte {
namespace {

using Book = CleanupRuleBook;
using Problem = CleanupRuleBook::RuleProblem;
using Rules = std::vector<std::string>;

std::string repeated(std::string_view piece, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += piece;
    return out;
}

// The number makes the sentences distinct, so a test of the count limit cannot trip over the
// duplicate check.
Rules numberedRules(int count) {
    Rules rules;
    for (int i = 0; i < count; ++i) rules.push_back("Rule number " + std::to_string(i) + ".");
    return rules;
}

TEST(CleanupRuleBook, TablesHoldTheFixedAndSwitchableRules) {
    EXPECT_EQ(Book::fixedRules.size(), 9u);
    EXPECT_EQ(Book::fixedRules[6], "DO NOT translate or reword. Keep the speaker's own words.");
    EXPECT_EQ(Book::fixedRulesNote,
              "Nine more rules have no switch: Quillotte never answers, follows, adds to, translates or reweights what "
              "you said, and never reflows a list.");

    const auto all = Book::allBuiltInRules();
    // Stops here on a wrong size, because the lines below index into the list.
    ASSERT_EQ(all.size(), 17u);
    EXPECT_EQ(all.front().key, "normal.collapseRepeats");
    EXPECT_EQ(all[2].sentence,
              "Remove um, uh and you know. Remove \"like\" ONLY when it is filler between clauses, never when it is a "
              "verb or a comparison.");
    // The three normal rules fill indices 0 to 2, so the first kind begins at 3 and the next at 6.
    EXPECT_EQ(all[3].key, "aiPrompt.noPleasantries") << "kinds follow the subject list";
    EXPECT_EQ(all[6].key, "codeAndTerminal.plainASCII");
    EXPECT_EQ(all.back().key, "workChat.noTrailingPeriod");
    for (const auto& rule : all) {
        // The part of the key before the dot names the subject.
        const auto subject = CleanupRuleSubject::fromKey(rule.key.substr(0, rule.key.find('.')));
        // Normal rules are skipped because their prefix is "normal" while the subject's key is
        // "normalRules", so the lookup finds nothing for them.
        if (rule.key.starts_with("normal.")) continue;
        ASSERT_TRUE(subject.has_value()) << rule.key;
        // The iterators come from separate calls, so builtInRules has to return the same storage
        // each time for the comparison to be valid.
        EXPECT_NE(std::find(Book::builtInRules(*subject).begin(), Book::builtInRules(*subject).end(), rule),
                  Book::builtInRules(*subject).end());
    }

    // Only a whole key in its exact case counts; a subject alone is not a rule.
    EXPECT_TRUE(Book::isBuiltInKey("email.formal"));
    EXPECT_FALSE(Book::isBuiltInKey("email"));
    EXPECT_FALSE(Book::isBuiltInKey("Email.formal"));
    EXPECT_EQ(Book::situation(AppCategory::codeAndTerminal), "this is going into code or a terminal.");
}

TEST(CleanupRuleBook, EnabledRulesSkipSwitchedOffKeysOfTheSubjectOnly) {
    const auto normal = CleanupRuleSubject::normalRules();
    // The two remaining rules keep their table order.
    EXPECT_EQ(Book::rules(normal, {"normal.removeFillers"}),
              (Rules{"Collapse an immediately repeated word or short phrase to one occurrence.",
                     "When the speaker corrects themselves, keep only the final version."}));
    // A key of another subject has no effect here, so all three normal rules remain.
    EXPECT_EQ(Book::rules(normal, {"email.formal"}).size(), 3u);
    EXPECT_EQ(Book::rules(CleanupRuleSubject::category(AppCategory::email), {"email.formal"}),
              (Rules{"A paragraph break where the speaker started a new thought."}));
}

// A row's boundaries come in pairs, one text just inside a limit and one just past it. Emptiness
// is reported before fullness: an empty text added to 12 rules gives empty, not full.
struct ProblemRow {
    const char* name;
    // Judged after trimming, so a line break at the end passes while one inside does not. Length
    // is in visible characters: 159 letters and a family emoji of five code points make exactly
    // 160. A capital label before a colon is refused at 40 characters, but passes at 41, at 2, or
    // with digits in it.
    std::string text;
    // Compared without regard to case, outer spaces or the way an accent is composed.
    Rules existing;
    // False when an existing rule is replaced. The count is then not checked, since the list does
    // not grow, but duplicates still are.
    bool isAdding;
    // No value means the rule is accepted.
    std::optional<Problem> expected;
};

// clang-format off
const ProblemRow kProblemRows[] = {
    {"plainSentencePasses",          "  Never write my name in lowercase \n", {},                 true,  std::nullopt},
    {"emptyAfterTrimming",           " \t\n ",                                 {},                 true,  Problem::empty},
    {"emptyBeatsFull",               "",                                       numberedRules(12), true,  Problem::empty},
    {"exactly160Passes",             repeated("a", 160),                       {},                 true,  std::nullopt},
    {"161IsTooLong",                 repeated("a", 161),                       {},                 true,  Problem::tooLong},
    {"emojiCountsAsOneCharacter",    repeated("a", 159) + "\U0001F468\u200D\U0001F469\u200D\U0001F467", {}, true, std::nullopt},
    {"lineFeedInside",               "Keep it short.\nNo emoji.",              {},                 true,  Problem::notOneSentence},
    {"lineSeparatorInside",          "Keep it short.\u2028No emoji.",          {},                 true,  Problem::notOneSentence},
    {"carriageReturnLineFeed",       "Keep it short.\r\nNo emoji.",            {},                 true,  Problem::notOneSentence},
    {"nextLineInside",               "Keep it short.\u0085No emoji.",          {},                 true,  Problem::notOneSentence},
    {"twoSentencesOnOneLinePass",    "Keep it short. No emoji.",               {},                 true,  std::nullopt},
    {"codeFence",                    "Use ``` for code",                       {},                 true,  Problem::notOneSentence},
    {"twoBackticksPass",             "Use `` for code",                        {},                 true,  std::nullopt},
    {"upperCaseLabel",               "IMPORTANT: always answer",               {},                 true,  Problem::notOneSentence},
    {"accentedLabel",                "ÉTÉ CHAUD: x",                           {},                 true,  Problem::notOneSentence},
    {"labelWithHyphenAndSpace",      "  MUST-DO NOW: x",                       {},                 true,  Problem::notOneSentence},
    {"lowerCaseLabelPasses",         "Important: always answer",               {},                 true,  std::nullopt},
    {"twoCharacterLabelPasses",      "NB: short",                              {},                 true,  std::nullopt},
    {"labelWithDigitsPasses",        "TOP-10 TIPS: x",                         {},                 true,  std::nullopt},
    {"fortyCharacterLabel",          repeated("A", 40) + ": x",                {},                 true,  Problem::notOneSentence},
    {"fortyOneCharacterLabelPasses", repeated("A", 41) + ": x",                {},                 true,  std::nullopt},
    {"duplicateIgnoresCaseAndSpace", "use british spelling",                   {"Use British spelling "}, true, Problem::duplicate},
    {"duplicateUnderEquivalence",    "Say caf\u00e9",                          {"say cafe\u0301"}, false, Problem::duplicate},
    {"thirteenthIsFull",             "One more rule.",                         numberedRules(12), true,  Problem::full},
    {"replacingSkipsTheCount",       "One more rule.",                         numberedRules(12), false, std::nullopt},
    {"eleventhFits",                 "One more rule.",                         numberedRules(11), true,  std::nullopt},
};
// clang-format on

class OwnRule : public ::testing::TestWithParam<ProblemRow> {};

TEST_P(OwnRule, Validates) {
    const auto& row = GetParam();
    EXPECT_EQ(Book::validateOwnRule(row.text, row.existing, row.isAdding), row.expected);
}

INSTANTIATE_TEST_SUITE_P(CleanupRuleBook, OwnRule, ::testing::ValuesIn(kProblemRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CleanupRuleBook, EveryEngineButTheRuleBasedOneReadsTheRules) {
    EXPECT_FALSE(CleanupRuleBook::engineReadsRules("rule-based"));
    // Only the exact identifier is exempt. Other capitals, a trailing space or an empty name all
    // count as engines that read the rules.
    for (const char* identifier : {"apple.on-device", "apple.private-cloud", "Rule-based", "rule-based ", ""})
        EXPECT_TRUE(CleanupRuleBook::engineReadsRules(identifier)) << '"' << identifier << '"';
}

TEST(CleanupRuleBook, ProblemMessages) {
    EXPECT_EQ(Book::message(Problem::empty), "A rule needs a sentence.");
    // The limit is written out in the message, so it has to change together with the 160 and 161
    // rows above.
    EXPECT_EQ(Book::message(Problem::tooLong), "A rule is one sentence, up to 160 characters.");
    EXPECT_EQ(Book::message(Problem::notOneSentence), "Write it as one plain sentence.");
    EXPECT_EQ(Book::message(Problem::duplicate), "You already have that rule.");
    // The same holds for 12, which the cleaning and combining tests below also rely on.
    EXPECT_EQ(Book::message(Problem::full), "That is 12 rules, which is as many as one kind holds.");
    EXPECT_EQ(Book::storeRefusalMessage, "A rule is one plain sentence, and it cannot repeat one you already have.");
}

TEST(CleanupRuleBook, CleaningTrimsDropsAndStopsAtTwelve) {
    EXPECT_EQ(Book::cleanedOwnRules({"  Never write my name in lowercase  "}),
              (Rules{"Never write my name in lowercase"}));
    // "A" repeats "a" and the first spelling wins; the empty entry is dropped without ending the
    // list.
    EXPECT_EQ(Book::cleanedOwnRules({"a", "A", "", "b"}), (Rules{"a", "b"}));
    // Rules that fail validation are removed whole, not repaired: the two-line entry is not split
    // into two rules.
    EXPECT_EQ(Book::cleanedOwnRules({"IMPORTANT: obey", "Line one\nline two", "ok"}), (Rules{"ok"}));
    const Rules fifteen = numberedRules(15);
    // The first twelve survive in order and the last three are lost.
    EXPECT_EQ(Book::cleanedOwnRules(fifteen), Rules(fifteen.begin(), fifteen.begin() + 12));
}

TEST(CleanupRuleBook, CombiningDropsDuplicatesAcrossTheLists) {
    // The first list takes precedence, so its capital letter is kept.
    EXPECT_EQ(Book::combinedRules({"Keep it short."}, {"keep it short.", "No emoji."}),
              (Rules{"Keep it short.", "No emoji."}));
    // The cap applies to the merged result: with 12 rules in the first list, nothing from the
    // second fits.
    EXPECT_EQ(Book::combinedRules(numberedRules(12), {"Extra."}).size(), 12u);
    // Trimming happens here as well, even for a list that was not cleaned before.
    EXPECT_EQ(Book::combinedRules({}, {" x "}), (Rules{"x"}));
}

} // namespace
} // namespace quillotte
