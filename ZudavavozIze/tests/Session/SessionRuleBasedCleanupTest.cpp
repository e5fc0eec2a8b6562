/*
 * Runs whole dictations through a session harness and checks the pasted text, the history drafts
 * and how often the text before the caret is read. A test sets the recogniser's result, holds and
 * releases the trigger, then looks at what the fakes recorded. The helper at the top shares the
 * formatting center's slot with the clean-up wrapper, so a kind selected on the center reaches the
 * next dictation. The later tests drive the harness directly, one with a clean-up that records its
 * contexts and two with a caret reader that counts.
 */
#include "ZudavavozIze/Formatting/AppFormattingCenter.h"
#include "ZudavavozIze/Formatting/FormattingCleanupEngine.h"
#include "ZudavavozIze/tests/Session/SessionHarness.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

// Held dictations through the real coordinator and the real rule-based
// clean-up behind the formatting wrapper, with the kind chosen for the next
// dictation on the formatting center.
struct RuleBasedSession {
    SessionHarness h{/*ruleBasedCleanup=*/true};
    AppFormattingCenter center{std::make_shared<ToneOverrideSlot>()};

    RuleBasedSession() {
        // The engine already on the coordinator is wrapped, not replaced, so its rules still run.
        // The wrapper must get this center's own slot, or a selection would never reach the
        // clean-up.
        h.coordinator->setCleanupEngine(
            std::make_shared<FormattingCleanupEngine>(h.coordinator->cleanupEngine(), center.slot()));
    }
    std::string dictate(std::string spoken) {
        h.speech->result.text = std::move(spoken);
        h.hold();
        h.release();
        EXPECT_TRUE(h.state().is<SessionState::Done>()) << caseName(h.state());
        h.wait(milliseconds(1200));
        // The placeholder makes a missing paste fail as a readable mismatch, where back() on an
        // empty vector would be undefined behaviour.
        return h.paste->texts.empty() ? std::string("<nothing>") : h.paste->texts.back();
    }
};

TEST(SessionRuleBasedCleanup, TheTidiedTextReachesTheInserter) {
    RuleBasedSession s;
    EXPECT_EQ(s.dictate("  um so the meeting is on tuesday  "), "So the meeting is on Tuesday.");
    ASSERT_EQ(s.h.history->drafts.size(), 1u);
    EXPECT_EQ(s.h.history->drafts[0].insertedText, "So the meeting is on Tuesday.");
    EXPECT_EQ(s.h.history->drafts[0].cleanupEngineIdentifier, "rule-based");
}

TEST(SessionRuleBasedCleanup, TheNextDictationKindAppliesToOneDictationOnly) {
    RuleBasedSession s;
    s.center.setSelection(KindChoice::builtIn(AppCategory::codeAndTerminal));
    EXPECT_EQ(s.dictate("uh run the tests again"), "run the tests again") << "code keeps the case and adds no stop";
    // The first dictation empties the slot, so the same words get a capital and a full stop the
    // second time. The center's selection is separate from the slot and outlives it.
    EXPECT_TRUE(s.center.slot()->value().isEmpty());
    EXPECT_EQ(s.dictate("uh run the tests again"), "Run the tests again.");
    EXPECT_EQ(s.center.selection(), KindChoice::builtIn(AppCategory::codeAndTerminal));
}

// The kind chosen for one dictation cleans that one; the session and its
// history row keep the application's kind.
TEST(SessionRuleBasedCleanup, TheKindChosenForADictationCleansItOnce) {
    RuleBasedSession s;
    s.center.setSelection(KindChoice::builtIn(AppCategory::personalChat));
    EXPECT_EQ(s.dictate("um see you at the station"), "See you at the station") << "cleaned as a chat";
    ASSERT_EQ(s.h.history->drafts.size(), 1u);
    EXPECT_EQ(s.h.history->drafts[0].appCategory, "prose");
    EXPECT_EQ(s.dictate("um see you at the station"), "See you at the station.");
    ASSERT_EQ(s.h.history->drafts.size(), 2u);
    EXPECT_EQ(s.h.history->drafts[1].appCategory, "prose");
}

// The recogniser writes no marks: a question is told by how it opens.
TEST(SessionRuleBasedCleanup, AQuestionGetsItsMark) {
    RuleBasedSession s;
    EXPECT_EQ(s.dictate("which platform does the train leave from"), "Which platform does the train leave from?");
    // A question word in front is not enough: "how we" opens a statement and gets a full stop,
    // while "which platform does" gets the mark.
    EXPECT_EQ(s.dictate("how we get there is still open"), "How we get there is still open.");
}

TEST(SessionRuleBasedCleanup, TheQuestionRuleFollowsWhatTheEngineWrites) {
    SessionHarness h;
    h.speech->result.text = "who has the keys";
    h.hold();
    h.release();
    ASSERT_EQ(h.cleanup->contexts.size(), 1u);
    EXPECT_EQ(h.cleanup->contexts[0].questionMarkRule, QuestionMarkRule::openingWord)
        << "an engine that writes no marks has no question marks to trust";
}

// What the field holds before the caret, as a reader that counts its reads.
class CountingCaretContext final : public CaretContextReading {
public:
    explicit CountingCaretContext(std::string text) : text_(std::move(text)) {}
    int reads = 0;
    // The arguments are ignored and the same text is returned, so the count alone tells whether a
    // reading was kept or taken again.
    Task<std::optional<std::string>> caretContext(std::optional<std::string>, bool,
                                                  std::optional<InsertionStrategy>) override {
        ++reads;
        co_return text_;
    }

private:
    std::string text_;
};

TEST(SessionRuleBasedCleanup, TheTextBeforeTheCaretIsReadOnceWhileTheTriggerIsHeld) {
    auto caret = std::make_shared<CountingCaretContext>("I think");
    SessionHarness h{/*ruleBasedCleanup=*/true, caret};
    h.speech->result.text = "we should go";
    h.hold();
    EXPECT_EQ(caret->reads, 1) << "read during the hold";
    h.release();
    ASSERT_TRUE(h.state().is<SessionState::Done>()) << caseName(h.state());
    EXPECT_EQ(caret->reads, 1) << "not read again after the key went up";
    ASSERT_EQ(h.paste->texts.size(), 1u);
    EXPECT_EQ(h.paste->texts[0], " we should go.");
}

TEST(SessionRuleBasedCleanup, AReadingOfAnApplicationLeftDuringTheHoldIsNotUsed) {
    auto caret = std::make_shared<CountingCaretContext>("I think");
    SessionHarness h{/*ruleBasedCleanup=*/true, caret};
    h.speech->result.text = "we should go";
    h.hold();
    // The switch falls between hold and release, so the reading taken at the hold belongs to the
    // application that was left. The count goes from 1 to 2.
    h.frontmost->identifier = "org.example.Other";
    h.release();
    EXPECT_EQ(caret->reads, 2) << "read again for the application now in front";
}

} // namespace
} // namespace quillotte
