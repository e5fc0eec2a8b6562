/*
 * Turns the end of a recording into a final transcript, or into a failure that ends the session.
 * One stage waits for the speech engine under a deadline, trims the result and fetches the
 * recording's peak level; the next passes it through a silence gate, offers it as a standalone
 * command and otherwise hands it on as a session event. A separate task tells the user when the
 * wait grows long. The coroutines hold the coordinator weakly and check their ticket after
 * waiting, so a cancelled session is left alone.
 */
#include "ZudavavozIze/Session/DictationSessionCoordinator.h"

#include "DictationCore/Concurrency/Cancellation.h"
#include "DictationCore/Concurrency/RunWithDeadline.h"
#include "DictationCore/Concurrency/Sleep.h"
#include "DictationCore/Concurrency/Spawn.h"
#include "DictationCore/Speech/SilenceGate.h"
#include "DictationCore/Text/CharacterProperties.h"
#include "DictationCore/Text/Trimming.h"
#include "DictationCore/Text/Utf8.h"

#include <fmt/format.h>

namespace quillotte {

// Declared outside the unnamed namespace on purpose: inside it, this would be a different
// function, local to this source, and would not link.
SessionError sessionErrorOf(const SpeechEngineError& error);

namespace {

constexpr Duration finishLimit = seconds(25);
constexpr Duration slowAfter = milliseconds(1500);
// Counted from the start of the wait, like the one above, so the second sleep lasts the
// difference: 3000 - 1500 = 1500 ms.
constexpr Duration verySlowAfter = milliseconds(3000);

// Counts the starts of words, so runs of white space and blank ends add nothing: "  two   words "
// gives 2. The number goes into the log; the silence gate gets the text itself.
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

bool isWaitingStage(const SessionState& state) {
    return state.is<SessionState::Refining>() || state.is<SessionState::Transcribing>();
}

} // namespace

// The hint is restarted with the stage, so its times run from this wait and not from an earlier
// one.
void DictationSessionCoordinator::finaliseTranscript() {
    stageTask_.cancel();
    restartProgressHint();
    stageTask_.set(spawn(main_, runFinaliseStage(weak_from_this(), currentStage())));
}

void DictationSessionCoordinator::restartProgressHint() {
    progressTask_.cancel();
    progressTask_.set(spawn(main_, runProgressHint(weak_from_this(), continuousClock_)));
}

// A cancelled sleep returns early and its result is dropped; the isCancelled check after it is
// what ends the task. The hint changes only while the session is still transcribing or refining.
Task<void> DictationSessionCoordinator::runProgressHint(Weak weak, ContinuousClock* clock) {
    (void)co_await sleep(*clock, slowAfter);
    {
        // The inner scope releases the coordinator before the second sleep.
        auto self = weak.lock();
        if (isCancelled() || !self || !isWaitingStage(self->sessionState_.get())) co_return;
        if (self->progressHint_.get() != PillProgressHint::slow) self->progressHint_.set(PillProgressHint::slow);
    }
    (void)co_await sleep(*clock, verySlowAfter - slowAfter);
    auto self = weak.lock();
    if (isCancelled() || !self || !isWaitingStage(self->sessionState_.get())) co_return;
    if (self->progressHint_.get() != PillProgressHint::verySlow) self->progressHint_.set(PillProgressHint::verySlow);
}

Task<void> DictationSessionCoordinator::runFinaliseStage(Weak weak, StageTicket stage) {
    auto self = weak.lock();
    if (!self) co_return;
    ContinuousClock* clock = self->continuousClock_;
    const Instant start = clock->now();
    // The engine and the capture are held on their own, since both are used after the coordinator
    // has been released.
    std::shared_ptr<SpeechEngine> engine = self->speechEngine_;
    std::shared_ptr<AudioCapturing> capture = self->capture_;
    self.reset();
    tl::expected<TranscriptResult, DeadlineError<SpeechEngineError>> finished =
        co_await runWithDeadline(*clock, finishLimit, engine->finish());
    self = weak.lock();
    // A stage that was cancelled, or whose phase or session is over, ends
    // without a word, whatever the race gave: the cancel has already decided.
    if (!self || isCancelled() || !self->isCurrentStage(stage)) co_return;
    if (!finished) {
        const DeadlineError<SpeechEngineError>& error = finished.error();
        if (std::holds_alternative<TimedOut>(error)) {
            self->failSession(SessionError::speechEngineFailed("finaliseTimedOut"));
        } else if (const auto* engineError = std::get_if<SpeechEngineError>(&error)) {
            self->failSession(sessionErrorOf(*engineError));
        } else {
            self->failSession(SessionError::speechEngineFailed("finalise"));
        }
        co_return;
    }
    const Duration took = clock->now() - start;
    const std::optional<Duration> speechDuration = finished->speechDuration;
    self->updateActive([&](ActiveSession& s) {
        // This is the time spent waiting for the engine to finish, not the length of the speech,
        // which the engine reports itself and may leave out.
        s.transcriptionDuration = took;
        s.speechDuration = speechDuration;
    });
    std::string text = trimmingWhiteSpaceAndNewlines(finished->text);
    // A result of white space alone fails here, before the peak is fetched or the gate asked.
    if (text.empty()) {
        self->failSession(SessionError::speechEngineFailed("empty"));
        co_return;
    }
    self.reset();
    // Another wait without a strong reference; finishTranscription makes the stage checks again on
    // entry.
    float peak = co_await capture->sessionPeak();
    co_await finishTranscription(weak, stage, std::move(text), peak, finished->noSpeechProbability);
}

// The order matters: the gate comes first so that noise cannot set off a command, and commands
// come before the transcript is stored so that a handled one is not inserted as text.
Task<void> DictationSessionCoordinator::finishTranscription(Weak weak, StageTicket stage, std::string text,
                                                            float peak, std::optional<double> noSpeechProbability) {
    auto self = weak.lock();
    if (!self || isCancelled() || !self->isCurrentStage(stage)) co_return;
    // Three decimals for the log, so 0.12345 becomes "0.123"; "none" means the engine gave no
    // probability.
    const std::string noSpeech = noSpeechProbability ? fmt::format("{:.3f}", *noSpeechProbability) : "none";
    const long words = whiteSpaceWordCount(text);
    const SilenceGate::Decision decision = SilenceGate::decide(text, peak, noSpeechProbability);
    self->log_.info("silence gate: words=%{public}ld peak=%{public}f noSpeech=%{public}s", words,
                    static_cast<double>(peak), noSpeech);
    if (decision != SilenceGate::Decision::insert) {
        self->log_.info("nothing inserted: %{public}s, words %{public}ld, peak %{public}f, noSpeech %{public}s",
                        std::string(caseName(decision)), words, static_cast<double>(peak), noSpeech);
        self->failSession(SessionError::speechEngineFailed("noSpeech"));
        co_return;
    }
    self.reset();
    bool handled = co_await handleStandaloneCommand(weak, stage, text);
    self = weak.lock();
    if (!self) co_return;
    if (handled) {
        // Checks the session and not the stage, because running the command may have moved the
        // session to another phase.
        if (self->isCurrentSession(stage.session)) self->updateActive([](ActiveSession& s) { s.isStandaloneCommand = true; });
        co_return;
    }
    if (isCancelled() || !self->isCurrentStage(stage)) co_return;
    // The transcript is stored as heard while the event carries the prepared form. The insert step
    // later looks in the stored one for a spoken full stop.
    self->updateActive([&text](ActiveSession& s) { s.rawTranscript = text; });
    self->applyTransition(SessionEvent::transcriptFinalised(self->prepareFinalTranscript(text)));
}

} // namespace quillotte
