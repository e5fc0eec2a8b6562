/*
 * Runs the edit controller through whole attempts on a hand-moved clock, with fakes for reading
 * the selection, listening, rewriting and applying the edit. A press reads the selection and
 * starts listening; the release takes the transcript, which becomes a command, a replacement word
 * or an instruction for the rewriter, and the result is pasted or deleted. Tests therefore set the
 * selection before the press and the transcript before the release. They then check the applier's
 * calls, the status text, the outcome list and the order of the callbacks.
 */
#include "ZudavavozIze/EditByVoice/EditByVoiceController.h"

#include "Platform/Language/RuleNameTagger.h"
#include "ZudavavozIze/tests/EditByVoice/EditByVoiceFakes.h"
#include "ZudavavozIze/tests/support/RunTask.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

using Phase = EditByVoiceController::Phase;
using Outcome = EditByVoiceController::Outcome;

// The callbacks hold this, so a harness must not be copied or moved. Most of them write to the one
// events list, which lets a test check their order against each other; changes are kept apart with
// their full contents.
struct ControllerHarness {
    ManualScheduler scheduler;
    std::shared_ptr<testing::FakeSelectionReader> reader = std::make_shared<testing::FakeSelectionReader>();
    std::shared_ptr<testing::FakeInstructionListener> listener = std::make_shared<testing::FakeInstructionListener>();
    std::shared_ptr<testing::FakeRewriter> rewriter = std::make_shared<testing::FakeRewriter>();
    std::shared_ptr<testing::FakeEditApplier> applier = std::make_shared<testing::FakeEditApplier>();
    std::shared_ptr<EditByVoiceController> controller;
    std::vector<std::string> events;
    std::vector<SelectionChange> changes;

    ControllerHarness() {
        controller = EditByVoiceController::make({reader, listener, rewriter, applier,
                                                  std::make_shared<platform::RuleNameTagger>(), scheduler.main(),
                                                  scheduler.continuousClock(), scheduler.wallClock()});
        controller->onVisibilityChange = [this](bool shown) { events.push_back(shown ? "shown" : "hidden"); };
        controller->onSessionChange = [this](bool active) { events.push_back(active ? "begin" : "end"); };
        controller->onSelectionChanged = [this](SelectionChange c) { changes.push_back(std::move(c)); };
        controller->onCorrectionApplied = [this](std::string heard, std::string meant) {
            events.push_back("learn " + heard + " -> " + meant);
        };
        controller->onChangeReverted = [this] { events.push_back("reverted"); };
    }
    // The controller goes first, while the lists its callbacks write to still exist. The 60
    // seconds then outlast the timers seen in these tests, the longest being the 30-second
    // listening limit, so they fall due before the scheduler is destroyed.
    ~ControllerHarness() {
        controller.reset();
        scheduler.advance(seconds(60));
        scheduler.runUntilIdle();
    }
    // Runs the scheduler until the whole press has been handled, so a test can check its effects
    // on the next line. Timers set by it, such as the dwell, stay pending until the clock is
    // advanced.
    void down() { testing::runToEnd(scheduler, controller->chordDown()); }
    void up() { testing::runToEnd(scheduler, controller->chordUp()); }
    // Select, hold, say, let go.
    void edit(std::string selected, std::string said, std::string context = {}) {
        reader->select(std::move(selected), std::move(context));
        listener->transcript = std::move(said);
        down();
        up();
    }
    std::string status() const { return controller->statusText(); }
    // Needs at least one finished attempt, since back() on an empty list is undefined.
    Outcome last() const { return controller->outcomes.get().back(); }
};

TEST(EditByVoiceController, CapitalisesTheSelectionAndClosesAfterTheDwell) {
    ControllerHarness h;
    h.edit("london", "capitalise it");
    EXPECT_EQ(h.applier->pasted, std::vector<std::string>{"London"});
    EXPECT_EQ(h.controller->phase.get(), Phase::replaced());
    EXPECT_TRUE(h.controller->canRevert.get());
    // The transcript "capitalise it" counts as 13 characters and 2 words; the closing 6 is the
    // length of the inserted "London".
    EXPECT_EQ(h.last(), (Outcome{"command", "inserted", 13, 2, false, true, 6}));
    ASSERT_EQ(h.changes.size(), 1u);
    EXPECT_EQ(h.changes[0].original, "london");
    EXPECT_EQ(h.changes[0].changed, "London");
    EXPECT_EQ(h.changes[0].kind, SelectionChange::Kind::command);
    EXPECT_EQ(h.changes[0].bundleID, std::optional<std::string>("org.example.Editor"));
    // The session ends as soon as the edit is done, while the panel stays up; "hidden" follows
    // only after the dwell.
    EXPECT_EQ(h.events, (std::vector<std::string>{"begin", "shown", "end"}));
    // The dwell is 6 seconds: at 5 the panel still offers the revert, and at 5 + 1 it closes and
    // the offer goes with it.
    h.scheduler.advance(seconds(5));
    EXPECT_EQ(h.controller->phase.get(), Phase::replaced());
    h.scheduler.advance(seconds(1));
    EXPECT_EQ(h.controller->phase.get(), Phase::idle());
    EXPECT_FALSE(h.controller->canRevert.get());
    EXPECT_EQ(h.events.back(), "hidden");
}

TEST(EditByVoiceController, DeletesAndRevertsFromThePanel) {
    ControllerHarness h;
    h.edit("the extra words", "delete that");
    EXPECT_EQ(h.applier->deletes, 1);
    EXPECT_EQ(h.last().reason, "deleted");
    EXPECT_EQ(h.last().inserted, 0);
    ASSERT_EQ(h.changes.size(), 1u);
    EXPECT_EQ(h.changes[0].changed, "");
    // A revert undoes the edit and closes the panel at once, without waiting for the dwell. It
    // also uses up the offer, so the second call below leaves the undo count at 1.
    testing::runToEnd(h.scheduler, h.controller->revert());
    EXPECT_EQ(h.applier->undos, 1);
    EXPECT_EQ(h.controller->phase.get(), Phase::idle());
    EXPECT_EQ(h.events.back(), "hidden");
    EXPECT_EQ(h.events[h.events.size() - 2], "reverted");
    // Nothing more to revert.
    testing::runToEnd(h.scheduler, h.controller->revert());
    EXPECT_EQ(h.applier->undos, 1);
}

TEST(EditByVoiceController, RefusesWhatWouldChangeNothing) {
    ControllerHarness h;
    h.edit("london", "lower case");
    EXPECT_EQ(h.status(), "Already like that.");
    EXPECT_TRUE(h.applier->pasted.empty());
    // "There." differs from the selection only in its capital and full stop, so it counts as a
    // misheard word and not as a correction. This press comes while the last message is still up,
    // which does not block a new attempt.
    h.edit("there", "There.");
    EXPECT_EQ(h.status(), "Did not catch that. Say it again, or spell it out.");
    EXPECT_EQ(h.last(), (Outcome{"correction", "notCaught", 6, 1, false, true, 0}));
    h.edit("blue", "?!");
    EXPECT_EQ(h.status(), "I could not tell if that was a replacement or an instruction. Nothing was changed.");
    h.edit("the words", "   ");
    EXPECT_EQ(h.status(), "Nothing heard. Hold the keys and say what to change.");
    EXPECT_TRUE(h.applier->pasted.empty());
    EXPECT_TRUE(h.changes.empty());
}

TEST(EditByVoiceController, ReplacesASpokenOrSpelledWordAndLearnsIt) {
    ControllerHarness h;
    h.edit("there", "their", "put it over there now");
    EXPECT_EQ(h.applier->pasted.back(), "their");
    EXPECT_EQ(h.events.back(), "learn there -> their");
    EXPECT_EQ(h.events[h.events.size() - 2], "end");
    EXPECT_EQ(h.changes.back().kind, SelectionChange::Kind::replacement);

    h.edit("Jon", "j o h n", "ask Jon about it");
    // The letters are joined into one word, which takes a capital like the selected "Jon".
    EXPECT_EQ(h.applier->pasted.back(), "John");
    EXPECT_TRUE(h.last().spelled);

    // The recogniser's lower-case sentence said again with one word changed.
    h.edit("Monday", "we meet on tuesday", "We meet on Monday.");
    // Against the context only the last word differs, "tuesday" for "Monday", so that word alone
    // is pasted, with the selection's capital and without the sentence's full stop.
    EXPECT_EQ(h.applier->pasted.back(), "Tuesday");

    h.edit("there", "leave it over there now", "leave it over there now");
    EXPECT_EQ(h.status(), "That was the same sentence. Say just the new word.");
    // This sentence shares no word with the context, so no single changed word can be picked out
    // and it is refused.
    h.edit("there", "we will not be going anywhere", "leave it over there now");
    EXPECT_EQ(h.status(), "Say just the word you want, not the sentence.");
}

TEST(EditByVoiceController, InstructionsGoToTheRewriter) {
    ControllerHarness h;
    h.rewriter->answer = "We will meet on Monday.";
    h.edit("we will meet on monday okay", "make it formal");
    EXPECT_EQ(h.rewriter->calls.back(), (std::pair<std::string, std::string>{"we will meet on monday okay", "make it formal"}));
    EXPECT_EQ(h.applier->pasted.back(), "We will meet on Monday.");
    EXPECT_FALSE(h.last().modelSkipped);
    EXPECT_EQ(h.changes.back().kind, SelectionChange::Kind::instruction);

    h.rewriter->answer = tl::unexpected(EditRewriteError::rejected(EditByVoiceTemplate::Rejection::tooShort));
    h.edit("we will meet on monday okay", "shorten it");
    EXPECT_EQ(h.status(), "That rewrite dropped too much. Nothing was changed.");
    EXPECT_EQ(h.last().reason, "rejected(tooShort)");
    // The model was asked and its answer turned down, so the attempt still counts as one that used
    // it.
    EXPECT_FALSE(h.last().modelSkipped);
    h.rewriter->answer = tl::unexpected(EditRewriteError::modelUnavailable());
    h.edit("we will meet on monday okay", "make it formal");
    EXPECT_EQ(h.status(), "No language model is ready, so editing by voice cannot run.");
}

TEST(EditByVoiceController, APasteFailureSaysWhatHappened) {
    ControllerHarness h;
    h.applier->pasteError = InsertionError::blocked(BlockedInsertionReason::secureTextField());
    h.edit("london", "capitalise it");
    EXPECT_EQ(h.status(), "This field does not take pasted text. Nothing was changed.");
    // A blocked field leaves everything as it was, but after a failed paste the replacement is on
    // the clipboard, and the message has to say so. Neither case offers a revert or reports a
    // change.
    h.applier->pasteError = InsertionError::failed("pasteNotFetched");
    h.edit("london", "capitalise it");
    EXPECT_EQ(h.status(), "The replacement could not be pasted. It is on the clipboard.");
    EXPECT_EQ(h.last().reason, "pasteFailed");
    EXPECT_FALSE(h.controller->canRevert.get());
    h.applier->deleteError = InsertionError::failed("deleteNotPosted");
    h.edit("london", "delete");
    EXPECT_EQ(h.status(), "The selection could not be removed. Nothing was changed.");
    EXPECT_TRUE(h.changes.empty());
}

TEST(EditByVoiceController, WithoutSelectionOnlyUndoIsHeard) {
    ControllerHarness h;
    h.down();
    EXPECT_EQ(h.status(), "Select some text first.");
    EXPECT_EQ(h.last(), (Outcome{"none", "noSelection", 0, 0, false, true, 0}));
    EXPECT_EQ(h.listener->begins, 0);
    // The hint closes within 3 seconds, sooner than the 6 given to a finished edit.
    h.scheduler.advance(seconds(3));
    EXPECT_EQ(h.controller->phase.get(), Phase::idle());

    h.controller->listensForUndoWithNothingSelected = [] { return true; };
    std::vector<std::string> undone;
    // The coroutine reads its capture from the stored callback, not from its own frame, so
    // undoLastChange must stay set until the task has ended.
    h.controller->undoLastChange = [&undone](std::string held) -> Task<EditByVoiceController::UndoResult> {
        undone.push_back(held);
        co_return EditByVoiceController::UndoResult::undoneWith("Undone.");
    };
    // Blank text counts as nothing selected, yet it is held exactly as read and handed to the undo
    // unchanged.
    h.reader->select("  \n");
    h.listener->transcript = "hello there";
    h.down();
    EXPECT_EQ(h.status(), "Listening. Say undo.");
    EXPECT_EQ(h.controller->heldSelection(), "  \n");
    h.up();
    EXPECT_EQ(h.controller->phase.get(), Phase::noSelection());
    h.listener->transcript = "undo";
    h.down();
    h.up();
    EXPECT_EQ(undone, std::vector<std::string>{"  \n"});
    EXPECT_EQ(h.controller->phase.get(), Phase::done("Undone."));
}

TEST(EditByVoiceController, AMicrophoneThatCannotStartIsReportedOnce) {
    ControllerHarness h;
    h.listener->beginFails = true;
    // edit() also sends the release after the failed press. That release must add neither a second
    // outcome nor a second "end".
    h.edit("london", "capitalise it");
    EXPECT_EQ(h.status(), "The microphone could not start.");
    EXPECT_EQ(h.controller->outcomes.get().size(), 1u);
    EXPECT_EQ(std::count(h.events.begin(), h.events.end(), "end"), 1);
}

TEST(EditByVoiceController, PressesDuringAnAttemptAreIgnored) {
    ControllerHarness h;
    h.reader->select("london");
    h.down();
    h.down();
    EXPECT_EQ(h.reader->reads, 1);
    EXPECT_EQ(std::count(h.events.begin(), h.events.end(), "begin"), 1);
    h.up();
    h.up();
    EXPECT_EQ(h.listener->finishes, 1);
}

TEST(EditByVoiceController, ListeningEndsByItselfWhenTheReleaseIsLost) {
    ControllerHarness h;
    h.reader->select("london");
    h.listener->transcript = "capitalise it";
    h.down();
    EXPECT_EQ(h.controller->phase.get(), Phase::listening());
    h.scheduler.advance(seconds(29));
    EXPECT_EQ(h.controller->phase.get(), Phase::listening());
    // The 30th second ends listening without any release. The transcript is then handled as usual,
    // so "London" is still pasted.
    h.scheduler.advance(seconds(1));
    h.scheduler.runUntilIdle();
    EXPECT_EQ(h.listener->finishes, 1);
    EXPECT_EQ(h.applier->pasted, std::vector<std::string>{"London"});

    h.edit("paris", "");
    h.reader->select("rome");
    h.down();
    // This is a plain call and not a task, so the work it starts is only complete once the
    // scheduler has run.
    h.controller->endOpenAttempt();
    h.scheduler.runUntilIdle();
    EXPECT_FALSE(h.listener->listening);
    EXPECT_FALSE(h.controller->phase.get().is<Phase::Listening>());
}

TEST(EditByVoiceController, KeepsEveryOutcomeInOrder) {
    ControllerHarness h;
    // No release is needed between these presses, because one without a selection ends its attempt
    // by itself. Each leaves an outcome, so the edit below makes 105 + 1 = 106, with the oldest
    // still in front.
    for (int i = 0; i < 105; ++i) h.down();
    h.edit("london", "capitalise it");
    const auto& outcomes = h.controller->outcomes.get();
    ASSERT_EQ(outcomes.size(), 106u);
    EXPECT_EQ(outcomes.front().reason, "noSelection");
    EXPECT_EQ(outcomes.back().intent, "command");
}

} // namespace
} // namespace quillotte
