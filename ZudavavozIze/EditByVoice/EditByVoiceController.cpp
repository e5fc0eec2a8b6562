/*
 * Drives an edit by voice through its phases: pressing the chord reads the selection and starts
 * listening, releasing it turns the speech into an undo, a fixed command, an instruction or a
 * replacement. Results show for a while and then a timer resets to idle. The coroutines share the
 * phase, the selection and an attempt number, and after a wait they check these before acting on
 * an attempt that may be over. Each press that gets past the first check announces a session with
 * onSessionChange(true), and the ending helpers announce its end with false.
 */
#include "ZudavavozIze/EditByVoice/EditByVoiceController.h"

#include "DictationCleanup/EditByVoice/EditByVoiceTemplate.h"
#include "DictationCore/Concurrency/Cancellation.h"
#include "DictationCore/Concurrency/MainConfined.h"
#include "DictationCore/Concurrency/Sleep.h"
#include "DictationCore/Concurrency/Spawn.h"
#include "DictationCore/Text/Graphemes.h"
#include "DictationCore/Text/Trimming.h"
#include "DictationCore/Text/Words/WordTokenizer.h"

#include <fmt/format.h>

namespace quillotte {

namespace {

constexpr std::string_view microphoneMessage = "The microphone could not start.";
constexpr std::string_view nothingHeardMessage = "Nothing heard. Hold the keys and say what to change.";
constexpr std::string_view unclearMessage =
    "I could not tell if that was a replacement or an instruction. Nothing was changed.";

} // namespace

std::shared_ptr<EditByVoiceController> EditByVoiceController::make(Dependencies dependencies) {
    // The executor is bound before the dependencies are moved into the second argument.
    MainExecutor& main = dependencies.main;
    return makeMainConfined<EditByVoiceController>(main, std::move(dependencies));
}

EditByVoiceController::EditByVoiceController(Dependencies d)
    : d_(std::move(d)),
      editor_(std::make_unique<SelectionEditor>(SelectionEditor::Dependencies{d_.rewriter, d_.applier, d_.nameTagger},
                                                SelectionEditor::Target{selection, sentence_, replacement})) {
    // Until the owner sets these hooks, a spoken undo is refused and replacements see an empty
    // dictionary.
    undoLastChange = [](std::string) -> Task<UndoResult> { co_return UndoResult::refused("Nothing to undo."); };
    dictionaryWords = []() -> Task<std::set<std::string>> { co_return std::set<std::string>{}; };
}

std::string EditByVoiceController::statusText() const {
    const Phase& p = phase.get();
    if (p.is<Phase::NoSelection>()) return "Select some text first.";
    if (p.is<Phase::Listening>())
        return listensForUndoOnly_ ? "Listening. Say undo." : "Listening. Say what to change.";
    if (p.is<Phase::Rewriting>()) return "Rewriting\u2026";
    if (p.is<Phase::Replaced>()) return "Replaced.";
    if (const auto* done = p.getIf<Phase::Done>()) return done->message;
    if (const auto* failed = p.getIf<Phase::Failed>()) return failed->message;
    return {};
}

Date EditByVoiceController::now() const {
    const auto since = d_.wallClock.now().time_since_epoch();
    return Date::fromUnixSeconds(std::chrono::duration<double>(since).count());
}

// onVisibilityChange fires only when idle is entered or left, so listening to rewriting calls
// nothing. The new phase is stored first, and the callback sees it.
void EditByVoiceController::setPhase(Phase next) {
    const bool wasIdle = phase.get().is<Phase::Idle>();
    phase.set(std::move(next));
    const bool isIdle = phase.get().is<Phase::Idle>();
    if (wasIdle && !isIdle) onVisibilityChange(true);
    if (!wasIdle && isIdle) onVisibilityChange(false);
}

// Of the selection and the transcript, the log line gets lengths only. It measures the current
// selection, so call this before reset clears it.
void EditByVoiceController::recordOutcome(std::string intent, std::string reason, std::string_view transcript,
                                          bool spelled, bool modelSkipped, std::int64_t inserted) {
    Outcome o{std::move(intent),
              std::move(reason),
              std::int64_t(characterCount(transcript)),
              std::int64_t(WordTokenizer::tokenize(transcript).words.size()),
              spelled,
              modelSkipped,
              inserted};
    const std::string insertedText = inserted < 1 ? std::string("nothing") : fmt::format("{} chars", inserted);
    log_.notice("correction \u00B7 intent %{public}s \u00B7 selection %{public}ld chars \u00B7 raw %{public}ld chars "
                "\u00B7 raw %{public}ld words \u00B7 spelled %{bool,public}d \u00B7 model skipped %{bool,public}d "
                "\u00B7 reason %{public}s \u00B7 inserted %{public}s",
                o.intent, long(characterCount(selection.get())), long(o.rawCharacters), long(o.rawWords), o.spelled,
                o.modelSkipped, o.reason, insertedText);
    // Moved into the list last, since the log line above still reads it.
    outcomes.mutate([&o](std::vector<Outcome>& list) { list.push_back(std::move(o)); });
}

// The present selection serves as the original text, so this too must run before a reset.
void EditByVoiceController::rememberChange(std::string changed, SelectionChange::Kind kind) {
    onSelectionChanged(SelectionChange{selection.get(), std::move(changed), targetBundleIdentifier_, now(), kind});
}

// Replaces a countdown already running. The task holds a weak reference, so a pending dismissal
// does not keep the controller alive.
void EditByVoiceController::scheduleDismiss(Duration after) {
    dismissTask_.replaceCancelling(spawn(d_.main, dismissLater(weak_from_this(), &d_.clock, after)));
}

Task<void> EditByVoiceController::dismissLater(Weak weak, ContinuousClock* clock, Duration after) {
    (void)co_await sleep(*clock, after);
    // The sleep's result is ignored, so a cancelled countdown must stop here; otherwise it would
    // reset the attempt that cancelled it.
    if (isCancelled()) co_return;
    if (auto self = weak.lock()) self->reset();
}

void EditByVoiceController::reset() {
    dismissTask_.cancelAndClear();
    listeningLimitTask_.cancelAndClear();
    canRevert.set(false);
    // The phase goes idle before the texts are cleared, so onVisibilityChange(false) runs while
    // they still hold their values. attempt_ is left alone and keeps rising across resets.
    setPhase(Phase::idle());
    selection.set({});
    sentence_.clear();
    preview.set({});
    replacement.set({});
    showsPreviewCard.set(false);
    heldSelection_.clear();
    listensForUndoOnly_ = false;
}

// A failure message stays as long as the revert offer does, while the no-selection message has its
// own dwell.
void EditByVoiceController::fail(std::string message) {
    setPhase(Phase::failed(std::move(message)));
    scheduleDismiss(d_.revertDwell);
    onSessionChange(false);
}

void EditByVoiceController::endNoSelection() {
    setPhase(Phase::noSelection());
    scheduleDismiss(d_.noSelectionDwell);
    onSessionChange(false);
}

void EditByVoiceController::succeedReplaced() {
    canRevert.set(true);
    setPhase(Phase::replaced());
    scheduleDismiss(d_.revertDwell);
    onSessionChange(false);
}

// A result without changed text is a failure. An empty changed text is still a success, logged as
// inserting nothing. The correction hook fires for replacements alone, not for other kinds of
// change.
void EditByVoiceController::finishEdit(SelectionEditor::Result result, std::string_view transcript) {
    const std::int64_t inserted = result.changed ? std::int64_t(characterCount(*result.changed)) : 0;
    recordOutcome(std::move(result.intent), std::move(result.reason), transcript, result.spelled, result.modelSkipped,
                  inserted);
    if (!result.changed) {
        fail(std::move(result.failureMessage));
        return;
    }
    rememberChange(*result.changed, result.kind);
    succeedReplaced();
    if (result.kind == SelectionChange::Kind::replacement) onCorrectionApplied(selection.get(), *result.changed);
}

// The shared pointer is passed by value into the static coroutine, so its frame keeps the
// controller alive across every wait.
Task<void> EditByVoiceController::chordDown() { return chordDownTask(shared_from_this()); }
Task<void> EditByVoiceController::chordUp() { return chordUpTask(shared_from_this()); }
Task<void> EditByVoiceController::revert() { return revertTask(shared_from_this()); }

// Stands in for a release that did not arrive. Outside listening there is nothing to end, and the
// call does nothing.
void EditByVoiceController::endOpenAttempt() {
    if (!phase.get().is<Phase::Listening>()) return;
    log_.notice("the edit chord's release was lost, ending the attempt");
    spawnDetached(d_.main, chordUp());
}

Task<bool> EditByVoiceController::startListening(std::shared_ptr<VoiceInstructionListening> listener) {
    co_await listener->prepareInstruction();
    const tl::expected<void, AnyError> began = co_await listener->beginListening();
    co_return began.has_value();
}

Task<void> EditByVoiceController::endListeningLater(Weak weak, ContinuousClock* clock, Duration after,
                                                    std::int64_t attempt) {
    (void)co_await sleep(*clock, after);
    if (isCancelled()) co_return;
    auto self = weak.lock();
    // Both checks are needed: the timer of attempt 3 may wake while attempt 4 is listening, or
    // after its own attempt has moved on to rewriting.
    if (!self || self->attempt_ != attempt || !self->phase.get().is<Phase::Listening>()) co_return;
    self->log_.notice("listening reached its limit, ending the attempt");
    co_await self->chordUp();
}

Task<void> EditByVoiceController::chordDownTask(Self self) {
    EditByVoiceController& c = *self;
    const Phase& current = c.phase.get();
    // A press during listening or rewriting is ignored. From a finished or failed phase it starts
    // over, and the old dismissal is cancelled so that it cannot reset the new attempt.
    if (current.is<Phase::Listening>() || current.is<Phase::Rewriting>()) co_return;
    c.dismissTask_.cancelAndClear();
    c.canRevert.set(false);
    c.onSessionChange(true);
    const std::optional<SelectedText> read = co_await c.d_.reader->readSelection();
    // A selection of nothing but white space counts as no selection.
    if (read && !trimmingWhiteSpaceAndNewlines(read->text).empty()) {
        c.listensForUndoOnly_ = false;
        c.heldSelection_ = read->text;
        c.selection.set(read->text);
        c.sentence_ = read->context;
        c.preview.set(EditByVoiceTemplate::quotedPreview(read->text, 40));
        // 600 characters show no card; 601 do.
        c.showsPreviewCard.set(characterCount(read->text) >= 601);
        c.targetBundleIdentifier_ = read->bundleIdentifier;
        c.replacement.set({});
        c.setPhase(Phase::listening());
        c.log_.info("reading selection through %{public}s, %{public}ld characters", caseName(read->source),
                    long(characterCount(read->text)));
    } else {
        c.selection.set({});
        c.sentence_.clear();
        c.preview.set({});
        c.showsPreviewCard.set(false);
        // With nothing selected, listening goes on only if the hook allows it, and then undo is
        // the one thing accepted.
        if (!c.listensForUndoWithNothingSelected()) {
            c.listensForUndoOnly_ = false;
            c.recordOutcome("none", "noSelection", "");
            c.endNoSelection();
            co_return;
        }
        // White-space text is kept here although selection is empty, because undoLastChange is
        // given what is really selected.
        c.heldSelection_ = read ? read->text : std::string();
        c.listensForUndoOnly_ = true;
        c.targetBundleIdentifier_ = read ? read->bundleIdentifier : std::nullopt;
        c.replacement.set({});
        c.setPhase(Phase::listening());
    }
    // Numbered before the limit timer and the start task are spawned, so both can be matched to
    // this attempt later.
    const std::int64_t attempt = ++c.attempt_;
    c.listeningLimitTask_.replaceCancelling(
        spawn(c.d_.main, endListeningLater(c.weak_from_this(), &c.d_.clock, c.d_.maximumListening, attempt)));
    TaskHandle<bool> start = spawn(c.d_.main, startListening(c.d_.listener));
    // Stored so that a release arriving while the microphone is still starting can wait for the
    // same start.
    c.startTask_ = start;
    const bool started = co_await start.value();
    // If the chord was released meanwhile, the phase is rewriting and chordUpTask reports the
    // failed start. This check keeps the failure from being recorded twice or charged to a later
    // attempt.
    if (!started && c.phase.get().is<Phase::Listening>() && c.attempt_ == attempt) {
        c.startTask_.reset();
        c.listeningLimitTask_.cancelAndClear();
        c.recordOutcome("none", "microphone", "");
        c.fail(std::string(microphoneMessage));
    }
}

Task<void> EditByVoiceController::chordUpTask(Self self) {
    EditByVoiceController& c = *self;
    if (!c.phase.get().is<Phase::Listening>()) co_return;
    c.listeningLimitTask_.cancelAndClear();
    // Set before the first wait, so a second release or the listening limit finds the phase
    // changed and returns.
    c.setPhase(Phase::rewriting());
    if (c.startTask_) {
        TaskHandle<bool> start = *c.startTask_;
        c.startTask_.reset();
        const bool started = co_await start.value();
        if (!started) {
            c.recordOutcome("none", "microphone", "");
            c.fail(std::string(microphoneMessage));
            co_return;
        }
    }
    const tl::expected<std::string, AnyError> heard = co_await c.d_.listener->finishListening();
    if (!heard) {
        // When only undo was on offer, hearing nothing ends as a missing selection, not as a
        // failed edit.
        if (c.listensForUndoOnly_) {
            c.listensForUndoOnly_ = false;
            c.recordOutcome("none", "noSelection", "");
            c.endNoSelection();
        } else {
            c.recordOutcome("none", "nothingHeard", "");
            c.fail(std::string(nothingHeardMessage));
        }
        co_return;
    }
    co_await handleTranscript(self, *heard);
}

// The order of the tests decides the meaning: empty speech, undo, the undo-only guard, fixed
// commands, then classification. The guard comes after undo so that undo still works with nothing
// selected, and before the rest because those need a selection.
Task<void> EditByVoiceController::handleTranscript(Self self, std::string transcript) {
    EditByVoiceController& c = *self;
    if (trimmingWhiteSpaceAndNewlines(transcript).empty()) {
        if (c.listensForUndoOnly_) {
            c.listensForUndoOnly_ = false;
            c.recordOutcome("none", "noSelection", transcript);
            c.endNoSelection();
        } else {
            c.recordOutcome("none", "nothingHeard", transcript);
            c.fail(std::string(nothingHeardMessage));
        }
        co_return;
    }
    if (SelectionCommands::isUndoPhrase(transcript)) {
        co_await undoByVoice(self, transcript);
        co_return;
    }
    if (c.listensForUndoOnly_) {
        c.listensForUndoOnly_ = false;
        c.recordOutcome("none", "noSelection", transcript);
        c.endNoSelection();
        co_return;
    }
    if (const std::optional<SelectionCommand> command = SelectionCommands::match(transcript)) {
        SelectionEditor::Result result = co_await c.editor_->applyCommand(*command);
        c.finishEdit(std::move(result), transcript);
        co_return;
    }
    // True means an instruction for the rewriter, false means the words themselves replace the
    // selection, and no value means unclear, which changes nothing.
    const std::optional<bool> intent = EditByVoiceTemplate::classifyIntent(c.selection.get(), transcript);
    if (!intent) {
        c.recordOutcome("unclear", "unclear", transcript);
        c.fail(std::string(unclearMessage));
        co_return;
    }
    if (*intent) {
        SelectionEditor::Result result = co_await c.editor_->applyInstruction(transcript);
        c.finishEdit(std::move(result), transcript);
    } else {
        SelectionEditor::Result result = co_await c.editor_->applyReplacement(transcript, c.dictionaryWords);
        c.finishEdit(std::move(result), transcript);
    }
}

Task<void> EditByVoiceController::undoByVoice(Self self, std::string transcript) {
    EditByVoiceController& c = *self;
    c.listensForUndoOnly_ = false;
    const UndoResult result = co_await c.undoLastChange(c.heldSelection_);
    if (result.undone) {
        c.recordOutcome("undo", "undone", transcript);
        // The undone change must not be offered for revert again, so its text and the offer are
        // cleared before the message shows.
        c.replacement.set({});
        c.canRevert.set(false);
        c.setPhase(Phase::done(result.message));
        c.scheduleDismiss(c.d_.noSelectionDwell);
        c.onSessionChange(false);
    } else {
        // A refusal goes through fail, so its message stays for the longer-lived failure dwell
        // setting, revertDwell, and the session ends there.
        c.recordOutcome("undo", "refused", transcript);
        c.fail(result.message);
    }
}

Task<void> EditByVoiceController::revertTask(Self self) {
    EditByVoiceController& c = *self;
    if (!c.canRevert.get()) co_return;
    // Withdrawn before the wait, so a second call cannot send the undo keys twice.
    c.canRevert.set(false);
    const bool undone = co_await c.d_.applier->undoLastEdit();
    // The hook runs only if the keys were sent, and before reset empties the selection and
    // replacement. The reset follows in either case.
    if (undone) c.onChangeReverted();
    c.reset();
}

} // namespace quillotte
