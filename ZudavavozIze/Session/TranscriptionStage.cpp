/*
 * Takes a dictation from the engine's finish to the transcriptFinalised event, or to a failure.
 * runFinish waits for the engine, notes the timings and sorts out missing audio;
 * finishTranscription then applies the silence gate, offers the text as a standalone command and
 * otherwise prepares the final words. The coroutines let go of the stage before they wait on the
 * engine, the capture or a command, and afterwards lock it again and check that their work is
 * still wanted. The progress hint runs beside this as a task of its own.
 */
#include "ZudavavozIze/Session/TranscriptionStage.h"

#include "DictationCleanup/Delivery/FinalTranscript.h"
#include "DictationCore/Concurrency/Cancellation.h"
#include "DictationCore/Concurrency/RunWithDeadline.h"
#include "DictationCore/Concurrency/Sleep.h"
#include "DictationCore/Concurrency/Spawn.h"
#include "DictationCore/Personalization/ReplacementEngine.h"
#include "DictationCore/Speech/ConfigurableSpeechEngine.h"
#include "DictationCore/Speech/SilenceGate.h"
#include "DictationCore/Text/CharacterProperties.h"
#include "DictationCore/Text/Cues/DictationCues.h"
#include "DictationCore/Text/Snippets/SnippetMatcher.h"
#include "DictationCore/Text/Trimming.h"
#include "DictationCore/Text/Utf8.h"
#include "ZudavavozIze/Session/CaptureStage.h"

#include <fmt/format.h>

#include <algorithm>

namespace quillotte {

namespace {

constexpr Duration finishLimit = seconds(25);
// Both thresholds count from the start of the hint task, so its second sleep lasts the difference,
// 3000 - 1500 = 1500 ms.
constexpr Duration slowAfter = milliseconds(1500);
constexpr Duration verySlowAfter = milliseconds(3000);

// Counts runs of characters that are not white space: "  add  this " gives 2. The count goes into
// the log lines; the silence gate gets the text itself.
long whiteSpaceWordCount(std::string_view text) {
    long count = 0;
    bool inWord = false;
    for (UnicodeScalar scalar : decodeScalars(text)) {
        if (isWhiteSpace(scalar)) {
            inWord = false;
        } else if (!inWord) {
            inWord = true;
            ++count;
        }
    }
    return count;
}

// Refining counts as waiting too, so a hint begun during transcription can still turn very slow
// during the clean-up.
bool isWaitingStage(const SessionState& state) {
    return state.is<SessionState::Refining>() || state.is<SessionState::Transcribing>();
}

} // namespace

TranscriptionStage::TranscriptionStage(Collaborators c, TranscriptionStageListener& listener)
    : main_(c.main), continuousClock_(c.continuousClock), capture_(std::move(c.capture)),
      spokenWords_(SpokenDictionaryWords::make(c.main, std::move(c.personalization), std::move(c.pill))),
      knownWords_(std::move(c.knownWords)), listener_(listener) {}

// --- How slow the wait is ---

void TranscriptionStage::restartProgressHint() {
    // The old task is cancelled first, so two runs do not both move the hint. The hint keeps its
    // present value until resetProgressHint is called.
    progressTask_.cancel();
    progressTask_.set(spawn(main_, runProgressHint(self_, continuousClock_)));
}

Task<void> TranscriptionStage::runProgressHint(Weak weak, ContinuousClock* clock) {
    (void)co_await sleep(*clock, slowAfter);
    {
        // The sleep's result is ignored because cancellation is checked here. The block ends
        // before the second sleep, so the stage is not held during it.
        auto self = weak.lock();
        if (isCancelled() || !self || !isWaitingStage(self->listener_.sessionState())) co_return;
        if (self->progressHint_.get() != PillProgressHint::slow) self->progressHint_.set(PillProgressHint::slow);
    }
    (void)co_await sleep(*clock, verySlowAfter - slowAfter);
    auto self = weak.lock();
    if (isCancelled() || !self || !isWaitingStage(self->listener_.sessionState())) co_return;
    if (self->progressHint_.get() != PillProgressHint::verySlow) self->progressHint_.set(PillProgressHint::verySlow);
}

// --- The finish ---

Task<void> TranscriptionStage::runFinish(Weak weak, StageTicket stage) {
    auto self = weak.lock();
    if (!self) co_return;
    ContinuousClock* clock = self->continuousClock_;
    const Instant start = clock->now();
    std::shared_ptr<SpeechEngine> engine = self->listener_.speechEngine();
    std::shared_ptr<AudioCapturing> capture = self->capture_;
    // What the wait needs has been copied out, so the owner can go away while the engine takes up
    // to 25 seconds to finish.
    self.reset();
    tl::expected<TranscriptResult, DeadlineError<SpeechEngineError>> finished =
        co_await runWithDeadline(*clock, finishLimit, engine->finish());
    self = weak.lock();
    // A stage that was cancelled, or whose phase or session is over, ends
    // without a word, whatever the race gave: the cancel has already decided. Sent on, a failure would
    // sound the error cue for a session that is already over.
    if (!self || isCancelled() || !self->listener_.isCurrentStage(stage)) co_return;
    if (!finished) {
        // A microphone that sent nothing leaves the engine nothing to
        // finish: that is the device's doing, whatever the engine answers;
        // blaming the engine would tell the user the wrong fault.
        const DeadlineError<SpeechEngineError> error = finished.error();
        self.reset();
        // This is another suspension, so the lock and the cancellation and ticket checks have to
        // be repeated before anything is reported.
        const std::int64_t chunks = co_await capture->sessionChunkCount();
        self = weak.lock();
        if (!self || isCancelled() || !self->listener_.isCurrentStage(stage)) co_return;
        TranscriptionStageListener& failing = self->listener_;
        if (chunks == 0) {
            self->log_.error("the microphone sent no audio at all while the key was held");
            failing.failSession(SessionError::microphoneUnavailable());
            co_return;
        }
        // The order of the cases: the time limit, then an error of the engine's own, translated by
        // the capture stage's mapping, then whatever else the race can report.
        if (std::holds_alternative<TimedOut>(error)) {
            failing.failSession(SessionError::speechEngineFailed("finaliseTimedOut"));
        } else if (const auto* engineError = std::get_if<SpeechEngineError>(&error)) {
            failing.failSession(CaptureStage::sessionErrorOf(*engineError));
        } else {
            failing.failSession(SessionError::speechEngineFailed("finalise"));
        }
        co_return;
    }
    TranscriptionStageListener& listener = self->listener_;
    const Duration took = clock->now() - start;
    const std::optional<Duration> speechDuration = finished->speechDuration;
    // Whether the text carries the engine's own marks decides how the
    // clean-up tells a question.
    const auto configurable = std::dynamic_pointer_cast<ConfigurableSpeechEngine>(engine);
    // An engine that is not configurable counts as one that sets no punctuation.
    const bool punctuated = configurable && configurable->capabilities().emitsPunctuation;
    // Noted before the text is looked at, so a session that fails with an empty transcript still
    // has its timings on record.
    listener.updateActive([&](ActiveSession& s) {
        s.transcriptionDuration = took;
        s.speechDuration = speechDuration;
        s.transcriptHasPunctuation = punctuated;
    });
    // Trimmed first, so that a transcript of nothing but spaces and line breaks takes the empty
    // path below.
    std::string text = trimmingWhiteSpaceAndNewlines(finished->text);
    if (text.empty()) {
        // Not a word can come from a microphone that sent nothing: that is
        // the device's doing, not the speaker's.
        self.reset();
        const std::int64_t chunks = co_await capture->sessionChunkCount();
        self = weak.lock();
        if (!self || isCancelled() || !self->listener_.isCurrentStage(stage)) co_return;
        if (chunks == 0) {
            self->log_.error("the microphone sent no audio at all while the key was held");
            self->listener_.failSession(SessionError::microphoneUnavailable());
            co_return;
        }
        self->listener_.failSession(SessionError::speechEngineFailed("empty"));
        co_return;
    }
    self.reset();
    // No check follows this wait because finishTranscription begins with the same lock,
    // cancellation and ticket checks.
    float peak = co_await capture->sessionPeak();
    co_await finishTranscription(weak, stage, std::move(text), peak, finished->noSpeechProbability);
}

Task<void> TranscriptionStage::finishTranscription(Weak weak, StageTicket stage, std::string text, float peak,
                                                   std::optional<double> noSpeechProbability) {
    auto self = weak.lock();
    if (!self || isCancelled() || !self->listener_.isCurrentStage(stage)) co_return;
    TranscriptionStageListener& listener = self->listener_;
    const std::string noSpeech = noSpeechProbability ? fmt::format("{:.3f}", *noSpeechProbability) : "none";
    const long words = whiteSpaceWordCount(text);
    const SilenceGate::Decision decision = SilenceGate::decide(text, peak, noSpeechProbability);
    self->log_.info("silence gate: words=%{public}ld peak=%{public}f noSpeech=%{public}s", words,
                    static_cast<double>(peak), noSpeech);
    // Any decision other than insert ends the session with the one "noSpeech" failure; which
    // decision it was shows in the log alone.
    if (decision != SilenceGate::Decision::insert) {
        self->log_.info("nothing inserted: %{public}s, words %{public}ld, peak %{public}f, noSpeech %{public}s",
                        std::string(caseName(decision)), words, static_cast<double>(peak), noSpeech);
        listener.failSession(SessionError::speechEngineFailed("noSpeech"));
        co_return;
    }
    // The task is made while the stage is locked and awaited after it is released. The listener
    // reference is used again only once the lock below succeeds, as the stage's handle is what
    // keeps its owner alive.
    Task<bool> command = listener.runStandaloneCommand(stage, text);
    self.reset();
    bool handled = co_await std::move(command);
    self = weak.lock();
    if (!self) co_return;
    if (handled) {
        // Asks for the session and not the phase, since the command may have moved the phase on. A
        // newer session's record must not be marked.
        if (listener.isCurrentSession(stage.session))
            listener.updateActive([](ActiveSession& s) { s.isStandaloneCommand = true; });
        co_return;
    }
    if (isCancelled() || !listener.isCurrentStage(stage)) co_return;
    // The raw words are recorded before the cues and replacements change them.
    listener.updateActive([&text](ActiveSession& s) { s.rawTranscript = text; });
    // The argument is evaluated first, so the fix count and placeholders are in the record before
    // the event's effects run.
    listener.applyEvent(SessionEvent::transcriptFinalised(self->prepareFinalTranscript(text)));
}

// --- The final words ---

std::string TranscriptionStage::prepareFinalTranscript(const std::string& text) {
    // Without a running dictation the text comes back unchanged and no words are saved.
    if (!listener_.active()) return text;
    // The rules come from the snapshot in the session's record, not from the store.
    const PersonalizationSnapshot& personalization = listener_.active()->personalization;
    FinalTranscript::Prepared prepared =
        FinalTranscript::prepare(text, personalization.replacementRules, personalization.snippets,
                                 knownWords_ ? knownWordPredicate(*knownWords_) : KnownWordPredicate{});
    const DictationCueResult& cues = prepared.cues;
    const bool addsWords = std::find(cues.appliedCues.begin(), cues.appliedCues.end(),
                                     DictationCueName::addToDictionary) != cues.appliedCues.end();
    // Saving runs detached, so the transcript does not wait for the store.
    if (addsWords && !cues.dictionaryWords.empty()) spokenWords_->save(cues.dictionaryWords);
    if (cues.unknownEmojiNameCount > 0) noteUnknownEmojiNames(static_cast<std::int64_t>(cues.unknownEmojiNameCount));
    listener_.updateActive([&](ActiveSession& s) {
        s.dictionaryFixCount = static_cast<std::int64_t>(ReplacementEngine::resultCount(prepared.replaced));
        s.placeholders = prepared.placeholders;
    });
    return prepared.text;
}

void TranscriptionStage::noteUnknownEmojiNames(std::int64_t count) {
    // Replaces the count and does not add to it: 2 unknown names and then 3 in the next dictation
    // leave 3. The log gets the number, not the names.
    unknownEmojiNameCount_.set(count);
    log_.info("emoji name not in the table %{public}ld", static_cast<long>(count));
}

} // namespace quillotte
