/*
 * Turns hotkey events and on-screen controls into session events, and gets the microphone ready in
 * time. A reducer computes the next hotkey state and a list of actions; these start and stop the
 * hold timer, register taps and move the session. Timers send their results back in as hotkey
 * events, so they pass the same pause check as a key press. Microphone warm-up and wind-down run
 * one after another on a lane, and callers that need the capture prepared share one preparation.
 */
#include "ZudavavozIze/Session/DictationSessionCoordinator.h"

#include "DictationCore/Concurrency/Cancellation.h"
#include "DictationCore/Concurrency/Sleep.h"
#include "DictationCore/Concurrency/Spawn.h"
#include "DictationCore/Session/HotkeyReducer.h"
#include "ZudavavozIze/Session/PreferredAudioFormatProviding.h"
#include "ZudavavozIze/Settings/AppSettings.h"

#include <algorithm>

namespace quillotte {

void DictationSessionCoordinator::handleHotkeyEvent(const HotkeyEvent& event) {
    log_.info("hotkey event %{public}s, paused %{bool}d", std::string(caseName(event)), isPaused_.get());
    const bool isCancel = event.is<HotkeyEvent::CancelRequested>();
    // A pause drops every event but a cancel, so a session that is still running can be stopped
    // while paused.
    if (isPaused_.get() && !isCancel) return;
    // Once capture is over the reducer is passed by, because what is left to stop is a stage or a
    // dismissal and not a held key.
    if (isCancel && isPastCapture()) {
        cancelAfterCapture();
        return;
    }
    reduceHotkeyEvent(event);
}

// The pill's cancel and edit by voice take the same road as Escape, so the
// running stage and a pending dismissal go with the session.
void DictationSessionCoordinator::cancel() {
    log_.info("session cancelled by the user");
    if (isPastCapture()) {
        cancelAfterCapture();
        return;
    }
    // The reducer goes first and may already cancel the session through its actions. The state is
    // read afterwards, so the second cancel is sent only if the session is still armed or
    // listening.
    reduceHotkeyEvent(HotkeyEvent::cancelRequested(uptimeNow()));
    const SessionState& state = sessionState_.get();
    if (state.is<SessionState::Armed>() || state.is<SessionState::Listening>()) {
        applyTransition(SessionEvent::cancelRequested());
    }
}

void DictationSessionCoordinator::cancelAfterCapture() {
    // Both tasks are stopped before the transition, so neither can act on the session once it is
    // cancelled.
    stageTask_.cancelAndClear();
    dismissTask_.cancelAndClear();
    applyTransition(SessionEvent::cancelRequested());
}

void DictationSessionCoordinator::reduceHotkeyEvent(const HotkeyEvent& event) {
    const HotkeyTransition transition =
        HotkeyReducer::reduce(hotkeyState_.get(), event, settings_.hotkeyConfiguration());
    // Stored before the actions run: registering a tap can set the state to locked, and storing
    // the reducer's state later would overwrite that.
    hotkeyState_.set(transition.state);
    for (const HotkeyAction& action : transition.actions) {
        if (const auto* arm = action.getIf<HotkeyAction::ArmHoldTimer>()) {
            armHoldTimer(arm->deadline);
            applyTransition(SessionEvent::triggerPressed());
        } else if (const auto* tap = action.getIf<HotkeyAction::RegisterTap>()) {
            registerTap(tap->at);
        } else if (action.is<HotkeyAction::CancelHoldTimer>()) {
            holdTimerTask_.cancelAndClear();
            // Released before the hold was reached, so the microphone that armHoldTimer began to
            // warm up is wound down again. The lane puts this after the warm-up even if that is
            // still running.
            queueMicrophoneWindDown();
            // Only an armed session is cancelled here; one in another state is left as it is.
            if (sessionState_.get().is<SessionState::Armed>()) applyTransition(SessionEvent::cancelRequested());
        } else if (action.is<HotkeyAction::BeginSession>()) {
            applyTransition(SessionEvent::holdThresholdReached());
        } else if (action.is<HotkeyAction::EndSession>()) {
            applyTransition(SessionEvent::triggerReleased());
        } else if (action.is<HotkeyAction::CancelSession>()) {
            applyTransition(SessionEvent::cancelRequested());
        }
    }
}

// Warm-up is queued at the press, not when the hold is reached, so the hold time is used to get
// the microphone ready. With a deadline at 10.30 s and the time at 10.05 s the timer waits 250 ms.
void DictationSessionCoordinator::armHoldTimer(MonotonicTime deadline) {
    holdTimerTask_.cancel();
    enqueueOnWarmUpLane(warmUpJob(weak_from_this()));
    const Duration wait = deadline.duration(uptimeNow());
    holdTimerTask_.set(spawn(main_, holdTimer(weak_from_this(), continuousClock_, wait)));
}

Task<void> DictationSessionCoordinator::holdTimer(Weak weak, ContinuousClock* clock, Duration wait) {
    // A deadline already past gives zero or less, and the timer then fires without sleeping.
    if (wait > Duration::zero()) {
        tl::expected<void, Cancelled> slept = co_await sleep(*clock, wait);
        if (!slept) co_return;
    }
    // The cancel can arrive after the sleep has ended but before this coroutine goes on, so a
    // completed sleep is not proof enough.
    if (isCancelled()) co_return;
    auto self = weak.lock();
    if (!self) co_return;
    self->handleHotkeyEvent(HotkeyEvent::holdTimerFired(self->uptimeNow()));
}

// With a window of 400 ms, taps at 10.0 s and 10.3 s lock the session. Taps at 10.0 s and 10.5 s
// do not, and the one at 10.5 s is kept for comparison with the next. In other modes the tap is
// just noted.
void DictationSessionCoordinator::registerTap(MonotonicTime at) {
    if (settings_.tapToLock.get() != TapToLockMode::doubleTap) {
        lastTapAt_.set(at);
        return;
    }
    const std::optional<MonotonicTime> previous = lastTapAt_.get();
    const Duration window = settings_.hotkeyConfiguration().doubleTapWindow;
    // The first comparison guards the subtraction against a previous tap later than this one, and
    // a session that is not idle cannot be locked by tapping.
    if (previous && *previous <= at && at.duration(*previous) <= window &&
        sessionState_.get().is<SessionState::Idle>()) {
        lockHandsFree(at);
    }
    lastTapAt_.set(at);
}

// Sets the locked state without the reducer and then sends the two events of a held key, press
// before threshold, so the session starts as it would from the keyboard. The cap is armed last.
void DictationSessionCoordinator::lockHandsFree(MonotonicTime at) {
    lastTapAt_.set(std::nullopt);
    hotkeyState_.set(HotkeyState::locked(at));
    isLocked_.set(true);
    applyTransition(SessionEvent::triggerPressed());
    applyTransition(SessionEvent::holdThresholdReached());
    armLockCap();
}

void DictationSessionCoordinator::startHandsFreeSession() {
    // A control used during a locked session acts as a key press, the same event the cap sends to
    // end it. During any other running session the control does nothing.
    if (isLocked_.get()) {
        handleHotkeyEvent(HotkeyEvent::triggerDown(uptimeNow()));
        return;
    }
    if (!sessionState_.get().is<SessionState::Idle>()) return;
    lockHandsFree(uptimeNow());
    log_.notice("hands free session started from a control");
}

void DictationSessionCoordinator::armLockCap() {
    lockCapTask_.cancel();
    // A setting of 0 or less counts as one minute, so the cap cannot end a session the moment it
    // starts.
    const std::int64_t minutes = std::max<std::int64_t>(settings_.lockedSessionCapMinutes.get(), 1);
    lockCapTask_.set(spawn(main_, lockCap(weak_from_this(), continuousClock_, minutes)));
}

// A cap of 30 minutes sleeps 1800 seconds. The lock is checked again after waking, since without
// it the key press sent below would begin something new instead of ending a session.
Task<void> DictationSessionCoordinator::lockCap(Weak weak, ContinuousClock* clock, std::int64_t minutes) {
    tl::expected<void, Cancelled> slept = co_await sleep(*clock, seconds(minutes * 60));
    if (!slept || isCancelled()) co_return;
    auto self = weak.lock();
    if (!self || !self->isLocked_.get()) co_return;
    self->log_.notice("hands free session hit the %{public}ld minute cap", static_cast<long>(minutes));
    self->handleHotkeyEvent(HotkeyEvent::triggerDown(self->uptimeNow()));
}

// --- The warm-up lane ---

void DictationSessionCoordinator::enqueueOnWarmUpLane(Task<void> job) {
    // The last job's handle is read before the slot is overwritten; the new job needs it to wait
    // its turn.
    std::optional<TaskHandle<void>> previous = warmUpLane_.handle();
    warmUpLane_.set(spawn(main_, laneJob(std::move(previous), std::move(job))));
}

Task<void> DictationSessionCoordinator::laneJob(std::optional<TaskHandle<void>> previous, Task<void> job) {
    // Joining first makes the jobs take turns in the order they were queued, so a quick press and
    // release warms up and then winds down, not the other way round.
    if (previous) co_await previous->join();
    co_await std::move(job);
}

void DictationSessionCoordinator::queueMicrophoneWindDown() { enqueueOnWarmUpLane(windDownJob(capture_)); }

Task<void> DictationSessionCoordinator::windDownJob(std::shared_ptr<AudioCapturing> capture) {
    co_await capture->keyUpWithoutSession();
}

Task<void> DictationSessionCoordinator::warmUpJob(Weak weak) {
    auto self = weak.lock();
    if (!self) co_return;
    std::shared_ptr<AudioCapturing> capture = self->capture_;
    // The task is made while the coordinator is at hand and awaited after it is released; this
    // works because the task holds it weakly.
    Task<tl::expected<void, AudioCaptureFailure>> preparing = self->prepareCapture();
    self.reset();
    tl::expected<void, AudioCaptureFailure> prepared = co_await std::move(preparing);
    if (!prepared) co_return;
    co_await capture->warmUp();
}

Task<tl::expected<void, AudioCaptureFailure>> DictationSessionCoordinator::prepareCapture() {
    // A plain function returning the task, so the coroutine below holds the
    // coordinator weakly rather than through `this`.
    return [](Weak weak) -> Task<tl::expected<void, AudioCaptureFailure>> {
        auto self = weak.lock();
        // With the coordinator gone there is nothing left to prepare, so this is reported as
        // success and not as a capture failure.
        if (!self) co_return tl::expected<void, AudioCaptureFailure>();
        if (self->isCapturePrepared_.get()) co_return tl::expected<void, AudioCaptureFailure>();
        // A second caller during a running preparation joins it through the stored handle, so the
        // capture is not prepared twice at once.
        if (!self->capturePreparation_.hasTask()) {
            self->capturePreparation_.set(spawn(self->main_, runPreparation(weak, self->capture_)));
        }
        TaskHandle<tl::expected<void, AudioCaptureFailure>> preparation = *self->capturePreparation_.handle();
        self.reset();
        tl::expected<void, AudioCaptureFailure> result = co_await preparation.value();
        self = weak.lock();
        if (self) {
            if (result) self->isCapturePrepared_.set(true);
            // The slot may hold a newer preparation by now, so it is cleared only if it still has
            // this one. After a failure the empty slot lets the next call try again.
            if (self->capturePreparation_.holds(preparation)) self->capturePreparation_.clear();
        }
        co_return result;
    }(weak_from_this());
}

Task<tl::expected<void, AudioCaptureFailure>> DictationSessionCoordinator::runPreparation(
    Weak weak, std::shared_ptr<AudioCapturing> capture) {
    // The engine in use now, not the one of start-up: a replaced engine may
    // want another format, and capture is prepared again for it.
    std::shared_ptr<SpeechEngine> engine;
    std::shared_ptr<SessionHost> host;
    // The strong reference ends with this block; the engine and the host are copied out so that
    // the waits below do without the coordinator.
    if (auto self = weak.lock()) {
        engine = self->speechEngine_;
        host = self->host_;
    }
    std::optional<AudioFormat> wanted = co_await askPreferredFormat(std::move(engine), std::move(host));
    // Without an answer from the engine or the host, capture falls back to the default format and
    // is still prepared.
    const AudioFormat format = wanted.value_or(defaultCaptureFormat);
    tl::expected<void, AudioCaptureFailure> prepared = co_await capture->prepare(format);
    co_return prepared;
}

// Asks the engine itself if it can name a format, and the host only if it cannot. An engine that
// can answer but gives none is not followed by a question to the host.
Task<std::optional<AudioFormat>> DictationSessionCoordinator::askPreferredFormat(std::shared_ptr<SpeechEngine> engine,
                                                                                 std::shared_ptr<SessionHost> host) {
    if (!engine) co_return std::nullopt;
    if (auto provider = std::dynamic_pointer_cast<PreferredAudioFormatProviding>(engine)) {
        std::optional<AudioFormat> format = co_await provider->preferredFormat();
        co_return format;
    }
    if (!host) co_return std::nullopt;
    std::optional<AudioFormat> format = co_await host->captureFormatFor(std::move(engine));
    co_return format;
}

// The settings are read here and applied in a detached task, so later changes need another call.
void DictationSessionCoordinator::applyCaptureSettings() {
    const bool alwaysReady = settings_.alwaysReady.get();
    const bool focusOnMyVoice = settings_.focusOnMyVoice.get();
    std::optional<std::string> device;
    // An empty identifier is passed on as no device at all, not as a device with an empty name.
    if (!settings_.inputDeviceUID.get().empty()) device = settings_.inputDeviceUID.get();
    spawnDetached(main_, [](std::shared_ptr<AudioCapturing> capture, bool ready, bool voice,
                            std::optional<std::string> uid) -> Task<void> {
        AudioCaptureOptions options = co_await capture->options();
        if (options.alwaysReady != ready) {
            options.alwaysReady = ready;
            co_await capture->updateOptions(options);
        }
        // Read again after the first update, so the second one starts from the options now in
        // force and does not write back an old copy. An option that already matches causes no
        // update.
        AudioCaptureOptions again = co_await capture->options();
        if (again.voiceProcessing != voice) {
            again.voiceProcessing = voice;
            co_await capture->updateOptions(again);
        }
        co_await capture->setInputDevice(std::move(uid));
    }(capture_, alwaysReady, focusOnMyVoice, std::move(device)));
}

} // namespace quillotte
