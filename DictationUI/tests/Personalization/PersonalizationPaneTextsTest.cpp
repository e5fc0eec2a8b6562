/*
 * Checks the wording that the personalization panes build from counts, rule states and kinds, and
 * the sizes and spacing of their text roles. The tests call the functions directly on hand-filled
 * values, so no pane, model or service takes part; the symbol test alone asks for the Qt
 * application, as it looks up drawings. Some cases change one rule step by step, so the order of
 * those assignments is part of the test.
 */
#include "DictationUI/Personalization/PersonalizationPaneTexts.h"
#include "DictationUI/Kit/SymbolImage.h"
#include "DictationUI/Personalization/PersonalizationTypography.h"
#include "DictationUI/tests/support/QtTestApplication.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {
using testing::ensureApplication;

// The singular belongs to exactly 1, so 0 and 12 both take the plural. The parts of a detail are
// joined by a middle dot, and the undos appear once there is at least one.
TEST(PersonalizationPaneTextsTest, CountsReadAsSentences) {
    EXPECT_EQ(PersonalizationPaneTexts::uses(1), "1 use");
    EXPECT_EQ(PersonalizationPaneTexts::uses(0), "0 uses");
    EXPECT_EQ(PersonalizationPaneTexts::uses(12), "12 uses");
    LearnedCorrection rule;
    rule.occurrences = 1;
    rule.distinctSessions = 1;
    EXPECT_EQ(PersonalizationPaneTexts::correctionDetail(rule), "1 time \u00b7 1 session");
    // The detail writes 1234 without a separator, while tabTitle below is given a locale and
    // groups the same number as 1,234.
    rule.occurrences = 1234;
    rule.distinctSessions = 2;
    rule.reversals = 1;
    EXPECT_EQ(PersonalizationPaneTexts::correctionDetail(rule), "1234 times \u00b7 2 sessions \u00b7 1 undo");
    LearnedCorrection added;
    added.isUserAdded = true;
    added.reversals = 2;
    EXPECT_EQ(PersonalizationPaneTexts::correctionDetail(added), "Added by you \u00b7 2 undos");
    EXPECT_EQ(PersonalizationPaneTexts::tabTitle(LearnedRuleState::suggested, 1234, "en_US"), "Suggested (1,234)");
    // The number in the hint is the size of the symbol set, here 2 for a and b. The set from
    // none() gives no hint at all.
    EXPECT_EQ(PersonalizationPaneTexts::pronunciationHint(PhonemeSymbolSet{"en_US", {"a", "b"}}, "en_US"),
              "2 symbols are allowed for en_US. Separate them with spaces.");
    EXPECT_FALSE(PersonalizationPaneTexts::pronunciationHint(PhonemeSymbolSet::none()));
}

// A learned rule always counts its times and sessions, even at zero; only
// a rule the user added and never met goes straight to its undos.
TEST(PersonalizationPaneTextsTest, ALearnedRuleAlwaysShowsItsTimesAndSessions) {
    struct Row {
        const char* name;
        bool isUserAdded;
        std::int64_t occurrences;
        std::int64_t sessions;
        std::int64_t reversals;
        const char* detail;
    };
    // clang-format off
    const Row rows[] = {
        {"learnedNeverSeen",      false, 0, 0, 0, "0 times \u00b7 0 sessions"},
        {"learnedNeverSeenUndone", false, 0, 0, 1, "0 times \u00b7 0 sessions \u00b7 1 undo"},
        {"learnedOnce",           false, 1, 1, 0, "1 time \u00b7 1 session"},
        {"addedNeverSeen",        true,  0, 0, 0, "Added by you"},
        {"addedNeverSeenUndone",  true,  0, 0, 2, "Added by you \u00b7 2 undos"},
        {"addedSeenTwice",        true,  2, 1, 0, "Added by you \u00b7 2 times \u00b7 1 session"},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LearnedCorrection rule;
        rule.before = "teh";
        rule.after = "the";
        rule.isUserAdded = row.isUserAdded;
        rule.occurrences = row.occurrences;
        rule.distinctSessions = row.sessions;
        rule.reversals = row.reversals;
        EXPECT_EQ(PersonalizationPaneTexts::correctionDetail(rule), row.detail);
        // The spoken label wraps the same detail between the change and the state. No row sets a
        // state, so the closing "Suggested" is what a fresh rule starts with.
        EXPECT_EQ(PersonalizationPaneTexts::correctionAccessibilityLabel(rule),
                  std::string("teh becomes the. ") + row.detail + ". Suggested.");
    }
}

TEST(PersonalizationPaneTextsTest, NotesShowForUserAddedRulesAndForSuggestedOnesAwaitingApproval) {
    LearnedCorrection rule;
    rule.before = "their";
    rule.after = "";
    rule.awaitsApproval = true;
    EXPECT_EQ(PersonalizationPaneTexts::correctionNote(rule),
              "\u201ctheir\u201d is also a real word, so Quillotte waits for your OK before replacing it.");
    // awaitsApproval is still true here, so leaving the suggested state is enough to take the note
    // away.
    rule.state = LearnedRuleState::active;
    EXPECT_FALSE(PersonalizationPaneTexts::correctionNote(rule));
    // A rule the user added gets its note even when active. With after still empty, the note names
    // the replacement as "(removed)".
    rule.isUserAdded = true;
    EXPECT_EQ(PersonalizationPaneTexts::correctionNote(rule),
              "Quillotte writes \u201c(removed)\u201d when the sentence calls for it, and leaves it alone when it "
              "does not.");
}

TEST(PersonalizationPaneTextsTest, EveryKindHasItsSymbolAndAShippedDrawing) {
    // clang-format off
    const std::pair<CorrectionKind, const char*> rows[] = {
        {CorrectionKind::casingOnly,      "text.badge.checkmark"},
        {CorrectionKind::punctuationOnly, "text.badge.checkmark"},
        {CorrectionKind::fillerRemoval,   "scissors"},
        {CorrectionKind::insertion,       "text.badge.checkmark"},
        {CorrectionKind::deletion,        "text.badge.checkmark"},
        {CorrectionKind::splitMerge,      "arrow.left.and.right"},
        {CorrectionKind::recognitionFix,  "ear"},
        {CorrectionKind::meaningEdit,     "text.badge.checkmark"},
    };
    // clang-format on
    ensureApplication();
    for (const auto& [kind, symbol] : rows) {
        SCOPED_TRACE(symbol);
        EXPECT_STREQ(PersonalizationPaneTexts::kindSymbol(kind), symbol);
        // The right name is not enough: a kind mapped to a symbol that has no drawing fails here.
        EXPECT_TRUE(SymbolImage::exists(symbol));
    }
}

TEST(PersonalizationPaneTextsTest, ARuleIsReadOutWithItsEvidenceAndState) {
    LearnedCorrection learned;
    learned.before = "teh";
    learned.after = "the";
    learned.occurrences = 3;
    learned.distinctSessions = 2;
    learned.reversals = 1;
    EXPECT_EQ(PersonalizationPaneTexts::correctionAccessibilityLabel(learned),
              "teh becomes the. 3 times \u00b7 2 sessions \u00b7 1 undo. Suggested.");
    // Its counts stay at their defaults, so the sentence goes straight from "Added by you" to the
    // state.
    LearnedCorrection removed;
    removed.before = "um";
    removed.isUserAdded = true;
    removed.state = LearnedRuleState::ignored;
    EXPECT_EQ(PersonalizationPaneTexts::correctionAccessibilityLabel(removed),
              "um becomes (removed). Added by you. Ignored.");
}

TEST(PersonalizationTypographyTest, RolesGrowWithTheReadingScaleButNeverShrink) {
    using namespace PersonalizationTypography;
    // In the pairs checked here the line spacing is half the size: 13 gives 6.5, 21 gives 10.5 and
    // 11 gives 5.5.
    EXPECT_EQ(scaledSize(Role::interface, 1), 13);
    EXPECT_EQ(lineSpacing(Role::interface, 1), 6.5);
    EXPECT_EQ(scaledSize(Role::reading, 1.5), 21);
    EXPECT_EQ(lineSpacing(Role::reading, 1.5), 10.5);
    EXPECT_EQ(readingWidth(1.5), 720);
    // A scale below 1 counts as 1, so a caption at 0.8 keeps its 11 points instead of falling to
    // 8.8.
    EXPECT_EQ(scaledSize(Role::caption, 0.8), 11);
    EXPECT_EQ(smallTextSize(0.8), 11);
    EXPECT_EQ(weight(Role::statistic), 600);
    EXPECT_EQ(weight(Role::interface), std::nullopt) << "no weight is forced on the system font";
    EXPECT_EQ(lineSpacing(Role::interface, 1), interfaceLineSpacing);
    EXPECT_EQ(lineSpacing(Role::reading, 0.5), readingLineSpacing);
    EXPECT_EQ(lineSpacing(Role::caption, 1), 5.5);
    EXPECT_EQ(spanFont().face, TextStyle::Face::monospaced);
    EXPECT_EQ(spanFont().size, 13);
    EXPECT_TRUE(statisticFont().tabularDigits);
    EXPECT_EQ(statisticFont().weight, 600);
    EXPECT_EQ(statisticFont().size, font(Role::statistic, 1).size);
    EXPECT_TRUE(style(Role::statistic, ViewEnvironment{}).tabularDigits);
    EXPECT_EQ(roleFromRawValue("interfaceEmphasis"), Role::interfaceEmphasis);
    EXPECT_FALSE(roleFromRawValue("InterfaceEmphasis"));
    EXPECT_FALSE(roleFromRawValue(""));
}

} // namespace
} // namespace quillotte
