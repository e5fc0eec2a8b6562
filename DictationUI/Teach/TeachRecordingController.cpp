/*
 * Takes the user through recording a sentence: waiting for the previous take, hearing the sentence
 * if wanted, recording, stopping and storing the result. stopSignal marks the open take and also
 * identifies it, so settle, abandon and receiveLevel ignore calls that belong to an older one. A
 * stop once sound has arrived shows the take as kept at once, while the take task waits for the
 * recorder and then confirms that or puts the earlier entry back.
 */
#include "DictationUI/Teach/TeachRecordingController.h"

#include "DictationCore/Concurrency/Spawn.h"
#include "DictationCore/Teach/TeachStrings.h"

#include <algorithm>

namespace quillotte {

namespace {
using Key = TeachStrings::Key;
using Controller = TeachRecordingController;
} // namespace

std::shared_ptr<Controller> Controller::make(std::shared_ptr<TeachSession> session, TeachSet set,
                                             std::shared_ptr<TeachTaking> recorder,
                                             std::shared_ptr<TeachTakeStoring> store, Environment environment,
                                             std::function<void()> tick) {
    // start and end call shared_from_this, which needs an object already held by a shared_ptr.
    return std::shared_ptr<Controller>(new Controller(std::move(session), std::move(set), std::move(recorder),
                                                      std::move(store), std::move(environment), std::move(tick)));
}

Controller::TeachRecordingController(std::shared_ptr<TeachSession> session, TeachSet set,
                                     std::shared_ptr<TeachTaking> recorder, std::shared_ptr<TeachTakeStoring> store,
                                     Environment environment, std::function<void()> tick)
    : session_(std::move(session)), set_(std::move(set)), recorder_(std::move(recorder)), store_(std::move(store)),
      env_(std::move(environment)), tick_(std::move(tick)) {}

void Controller::tickOnce() {
    if (tick_) tick_();
}

std::string Controller::recordButtonTitle() const {
    // An open take comes before any stored outcome, so re-recording a kept sentence still offers
    // to finish.
    if (stopSignal.get()) return TeachStrings::text(Key::sessionFinish);
    const auto& outcomes = session_->outcomes.get();
    const auto it = outcomes.find(session_->index.get());
    if (it != outcomes.end() && it->second == TeachOutcome::kept) return TeachStrings::text(Key::sessionRecordAgain);
    return TeachStrings::text(Key::sessionRecord);
}

std::optional<std::string> Controller::hearingLine() const {
    // Both tests are needed: a start given up after hearing clears isStarting but leaves the phase
    // at hearing.
    if (!isStarting.get() || session_->phase.get() != TeachSessionPhase::hearing) return std::nullopt;
    return TeachStrings::text(Key::sessionHearing);
}

void Controller::primaryAction() {
    if (stopSignal.get()) {
        stopTake();
    } else if (isStarting.get()) {
        // A press during a start changes nothing, so it cannot begin a second one.
        tickOnce();
    } else {
        spawnDetached(env_.main, start());
    }
}

// The coroutine holds this shared pointer, so the controller lives until it finishes even if its
// owner lets go.
Task<void> Controller::start() { return run(shared_from_this()); }

Task<void> Controller::end() { return finish(shared_from_this()); }

Task<void> Controller::run(std::shared_ptr<Controller> self) {
    TeachSession& session = *self->session_;
    const std::optional<VoiceSentence> sentence = session.current();
    if (!sentence || self->stopSignal.get() || self->isStarting.get() || self->hasEnded.get()) {
        self->tickOnce();
        co_return;
    }
    // Set before the first wait, so that another start arriving meanwhile is turned away by the
    // guard above.
    self->isStarting.set(true);
    self->message.set(std::nullopt);
    const std::int64_t i = session.index.get();

    if (self->lastTake_.get()) {
        const TaskHandle<void> previous = *self->lastTake_.get();
        if (self->isBeingRead.get()) {
            session.phase.set(TeachSessionPhase::reading);
            self->tickOnce();
        }
        co_await previous.join();
        // The session may have moved during the wait. If start was pressed at index 3 and the user
        // is now at 4, this start is dropped; comparing ids also catches a different sentence at
        // the same index.
        const std::optional<VoiceSentence> now = session.current();
        if (self->hasEnded.get() || session.index.get() != i || !now || now->id != sentence->id) {
            self->isStarting.set(false);
            self->tickOnce();
            co_return;
        }
    }

    if (session.hearsFirst.get()) {
        session.phase.set(TeachSessionPhase::hearing);
        co_await self->recorder_->hear(sentence->text, true);
        // No take is open yet, so ending here has only isStarting to undo.
        if (self->hasEnded.get()) {
            self->isStarting.set(false);
            self->tickOnce();
            co_return;
        }
    }

    std::shared_ptr<TeachStopSignal> signal = TeachStopSignal::make();
    self->stopSignal.set(signal);
    self->recordingIndex_.set(i);
    const auto& outcomes = session.outcomes.get();
    const auto outcome = outcomes.find(i);
    const std::optional<TeachOutcome> beforeOutcome =
        outcome == outcomes.end() ? std::nullopt : std::optional(outcome->second);
    const auto& peaks = session.peaks.get();
    const auto peak = peaks.find(i);
    // Saved before recording, because a stop marks the sentence as kept before the result is
    // known; abandon needs these values to go back.
    self->before_.set({beforeOutcome, peak == peaks.end() ? std::nullopt : std::optional(peak->second)});
    self->microphoneIsOpen_.set(false);
    self->loudest_.set(0);
    self->isBeingRead.set(false);
    self->isStarting.set(false);
    session.phase.set(TeachSessionPhase::recording);
    self->tickOnce();

    const TaskHandle<void> handle = spawn(self->env_.main, take(self, *sentence, i, signal));
    // Kept so that the next start and finish can wait for this take.
    self->lastTake_.set(handle);
    co_await handle.join();
}

Task<void> Controller::take(std::shared_ptr<Controller> self, VoiceSentence sentence, std::int64_t i,
                            std::shared_ptr<TeachStopSignal> signal) {
    std::optional<std::filesystem::path> location = self->store_->audioURL(sentence.id, self->set_);
    // The level callback holds the controller weakly, so a recorder that keeps the callback does
    // not keep the controller alive.
    const std::weak_ptr<Controller> weak = self;
    MainExecutor& main = self->env_.main;
    TeachTaking::LevelCallback onLevel = [weak, signal, &main](double value) {
        main.post([weak, signal, value] {
            if (const auto controller = weak.lock()) controller->receiveLevel(signal, value);
        });
    };
    TeachTaking::StopSignal stop = [signal]() { return signal->wait(); };

    tl::expected<TeachTakeResult, AnyError> result =
        co_await self->recorder_->record(sentence, location, std::move(onLevel), std::move(stop));
    TeachSession& session = *self->session_;
    if (result) {
        const TeachTakeResult& r = *result;
        // Does nothing if a stop has already settled this take. The markKept below then passes on
        // the recorder's own peak in place of the loudest level metered so far.
        self->settle(signal, i, r.peakLevel);
        session.markKept(i, r.peakLevel);
        TeachTake kept;
        kept.sentenceID = r.sentenceID;
        kept.level = self->set_.takeLevel();
        kept.sentenceIndex = i;
        kept.outcome = TeachOutcome::kept;
        kept.reference = r.reference;
        kept.hypothesis = r.rawTranscript;
        kept.peakLevel = r.peakLevel;
        kept.duration = r.duration;
        kept.recordedAt = self->env_.now();
        if (r.audioURL) kept.audioFileName = r.audioURL->filename().string();
        self->keep(kept);
    } else {
        // Must come before the branches below: its restore would otherwise undo a skipped mark
        // they set.
        self->abandon(signal, i);
        const std::optional<TeachRecorderError> error = result.error().as<TeachRecorderError>();
        if (error == TeachRecorderError::stoppedBeforeTheMicrophoneOpened) {
            // The user changed their mind before anything was heard.
        } else if (error == TeachRecorderError::theSceneWentAway) {
            const std::optional<VoiceSentence> now = session.current();
            // If the session still stands at this index, it skips as usual. If the user has gone
            // on, only entry i is marked and their place is left alone.
            if (session.index.get() == i && now) {
                self->storeSkipped(*now, session.index.get());
                session.skip();
            } else {
                self->storeSkipped(sentence, i);
                session.markSkipped(i);
            }
        } else {
            self->message.set(TeachStrings::text(Key::sessionFailed));
        }
    }
    self->isBeingRead.set(false);
    self->tickOnce();
}

Task<void> Controller::finish(std::shared_ptr<Controller> self) {
    // Set before the stop, so a start that is still waiting gives up when it resumes.
    self->hasEnded.set(true);
    self->stopTake();
    if (self->lastTake_.get()) {
        const TaskHandle<void> last = *self->lastTake_.get();
        // Waits until the last take has been stored or abandoned.
        co_await last.join();
    }
}

void Controller::stopTake() {
    const std::shared_ptr<TeachStopSignal> signal = stopSignal.get();
    if (!signal) {
        tickOnce();
        return;
    }
    spawnDetached(env_.main, signal->stop());
    // stopSignal stays set here, so the recorder's answer can still settle the take or return the
    // phase to ready.
    if (!microphoneIsOpen_.get()) {
        // Nothing was heard yet: the take task ends it (abandoned or settled).
        tickOnce();
        return;
    }
    // Set first, because settle ticks and the reading state should be there by then.
    isBeingRead.set(true);
    settle(signal, recordingIndex_.get(), loudest_.get());
}

void Controller::settle(const std::shared_ptr<TeachStopSignal>& signal, std::int64_t index, double peak) {
    // Lets a take be settled once, and keeps a late call from closing a newer take.
    if (stopSignal.get() != signal) return;
    stopSignal.set(nullptr);
    meterLevel.set(0);
    session_->markKept(index, peak);
    tickOnce();
}

void Controller::abandon(const std::shared_ptr<TeachStopSignal>& signal, std::int64_t index) {
    if (stopSignal.get() == signal) {
        stopSignal.set(nullptr);
        meterLevel.set(0);
        session_->phase.set(TeachSessionPhase::ready);
    } else {
        // The take was stopped and shown as kept: put the earlier entry back.
        session_->restore(before_.get().outcome, before_.get().peak, index);
    }
}

void Controller::receiveLevel(const std::shared_ptr<TeachStopSignal>& signal, double value) {
    // Levels are posted, so some can arrive after the stop; they must not move the meter again.
    if (stopSignal.get() != signal) return;
    microphoneIsOpen_.set(true);
    meterLevel.set(value);
    // Levels of 0.2, 0.7 and 0.4 leave 0.7, the peak a stop passes to settle.
    loudest_.set(std::max(loudest_.get(), value));
    tickOnce();
}

void Controller::keep(const TeachTake& take) {
    // A take that could not be saved shows the failure message and is not added to written.
    if (!store_->saveTakes(take, set_)) {
        message.set(TeachStrings::text(Key::sessionFailed));
        return;
    }
    written.mutate([&](std::vector<TeachTake>& takes) { takes.push_back(take); });
}

void Controller::storeSkipped(const VoiceSentence& sentence, std::int64_t index) {
    TeachTake skipped;
    skipped.sentenceID = sentence.id;
    skipped.level = set_.takeLevel();
    skipped.sentenceIndex = index;
    skipped.outcome = TeachOutcome::skipped;
    skipped.reference = sentence.text;
    skipped.recordedAt = env_.now();
    keep(skipped);
}

void Controller::skip() {
    const std::optional<VoiceSentence> sentence = session_->current();
    if (!sentence) return;
    // Stored before the session skips, while the index still belongs to this sentence.
    storeSkipped(*sentence, session_->index.get());
    session_->skip();
}

} // namespace quillotte
