/*
 * Connects a watched key chord to the edit controller and keeps that watch running across
 * failures, settings changes and wake-ups. Edges come from the monitor's stream into one loop,
 * which awaits the controller for each edge before it reads the next. The controller reports back
 * through hooks that drive the panel, hold dictation and pass on corrections and undo. The flag
 * running_ is shared by these paths: start() sets it, stop() or a failed start clears it, and the
 * loop drops edges while it is clear. Work that must wait runs in spawned tasks that hold the
 * service only weakly.
 */
#include "ZudavavozIze/EditByVoice/EditByVoiceService.h"

#include "DictationCore/Concurrency/Cancellation.h"
#include "DictationCore/Concurrency/MainConfined.h"
#include "DictationCore/Concurrency/Sleep.h"
#include "DictationCore/Concurrency/Spawn.h"
#include "DictationCore/Hotkey/EditChordText.h"
#include "ZudavavozIze/EditByVoice/DictatedSelection.h"
#include "ZudavavozIze/Session/DictationSessionCoordinator.h"
#include "ZudavavozIze/Settings/AppSettings.h"
#include "ZudavavozIze/Settings/InputDevicePreference.h"

namespace quillotte {

// Returns the slot itself, so that assigning to the reference publishes the service. The slot
// holds an empty pointer until then, and readers have to test it.
std::shared_ptr<EditByVoiceService>& EditByVoiceService::current() {
    // Never destroyed: the service lives until the process ends.
    static auto* service = new std::shared_ptr<EditByVoiceService>();
    return *service;
}

std::shared_ptr<EditByVoiceService> EditByVoiceService::make(Dependencies dependencies) {
    MainExecutor& main = dependencies.main;
    auto service = makeMainConfined<EditByVoiceService>(main, std::move(dependencies));
    // weak_from_this() is empty inside a constructor, so the hooks that capture it can only be
    // installed once a shared_ptr owns the service.
    service->installHooks();
    return service;
}

EditByVoiceService::EditByVoiceService(Dependencies d) : d_(std::move(d)) {}

TriggerDescriptor EditByVoiceService::chordOf(const AppSettings& settings) {
    if (auto parsed = EditChordText::parseModifierChord(settings.editByVoiceChord.get())) return *parsed;
    return EditChordText::defaultEditChord();
}

// Acts on changes only: pausedByChord_ remembers that an edit is under way, so a repeated true
// does not cancel dictation twice and a false without an earlier true lifts no hold. The flag
// changes even when the coordinator is gone, which keeps the pairs matched.
void EditByVoiceService::setSessionActive(bool active) {
    auto coordinator = d_.coordinator.lock();
    if (active) {
        if (pausedByChord_) return;
        pausedByChord_ = true;
        if (!coordinator) return;
        coordinator->cancel();
        // A hold of its own, not isPaused: setting isPaused false after the attempt would lift the user's own pause.
        coordinator->setHeldForEdit(true);
        return;
    }
    if (!pausedByChord_) return;
    pausedByChord_ = false;
    if (coordinator) coordinator->setHeldForEdit(false);
}

// The service owns the controller and the controller keeps these hooks, so they capture weak
// pointers; a strong one to the service would form a cycle. A hook whose target is gone does
// nothing or gives a negative answer.
void EditByVoiceService::installHooks() {
    EditByVoiceController& c = *d_.controller;
    Weak weak = weak_from_this();
    std::weak_ptr<EditByVoiceMeter> meter = d_.meter;
    std::weak_ptr<EditByVoicePanelController> panel = d_.panel;
    c.onVisibilityChange = [meter, panel](bool shown) {
        if (shown) {
            if (auto m = meter.lock()) m->reset();
            if (auto p = panel.lock()) p->show();
        } else if (auto p = panel.lock()) {
            p->hide();
        }
    };
    c.onSessionChange = [weak](bool active) {
        if (auto self = weak.lock()) self->setSessionActive(active);
    };
    std::weak_ptr<DictationSessionCoordinator> coordinator = d_.coordinator;
    c.onCorrectionApplied = [coordinator, learn = d_.learnCorrection](std::string heard, std::string meant) {
        if (!learn) return;
        // The history changes only where the word is known to have been
        // dictated: edit by voice works on any selected text.
        std::optional<Uuid> row;
        // Looked up before the call below moves both strings away. With the coordinator gone the
        // row stays empty and the correction is still learned.
        if (auto co = coordinator.lock()) row = DictatedSelection::historyRow(*co, heard, meant);
        learn(std::move(heard), std::move(meant), row);
    };
    c.onSelectionChanged = [coordinator](SelectionChange change) {
        if (auto co = coordinator.lock()) co->rememberSelectionChange(std::move(change));
    };
    c.onChangeReverted = [coordinator] {
        if (auto co = coordinator.lock()) co->notePreviousDictationChange();
    };
    c.listensForUndoWithNothingSelected = [coordinator] {
        auto co = coordinator.lock();
        return co && co->canUndoLastChange();
    };
    // The inner lambda is the coroutine and gets the weak pointer as a parameter, because
    // parameters are copied into the coroutine's frame while captures stay in the closure, which
    // may be gone when it resumes. The string argument is not used.
    c.undoLastChange = [coordinator](std::string) -> Task<EditByVoiceController::UndoResult> {
        return
            [](std::weak_ptr<DictationSessionCoordinator> weakCoordinator) -> Task<EditByVoiceController::UndoResult> {
                auto co = weakCoordinator.lock();
                if (!co) co_return EditByVoiceController::UndoResult::refused("Nothing to undo.");
                Task<PreviousDictationOutcome> undo = co->undoLastChange();
                // The strong reference is dropped before the wait, so a long undo does not keep
                // the coordinator alive from here.
                co.reset();
                const PreviousDictationOutcome outcome = co_await std::move(undo);
                if (const auto* done = outcome.getIf<PreviousDictationOutcome::Done>())
                    co_return EditByVoiceController::UndoResult::undoneWith(done->message);
                if (const auto* refused = outcome.getIf<PreviousDictationOutcome::Refused>())
                    co_return EditByVoiceController::UndoResult::refused(refused->message);
                co_return EditByVoiceController::UndoResult::refused("Nothing to undo.");
            }(coordinator);
    };
    // Without a store there is no personal dictionary.
    if (d_.dictionaryWords)
        c.dictionaryWords = d_.dictionaryWords;
    else
        c.dictionaryWords = []() -> Task<std::set<std::string>> { co_return std::set<std::string>{}; };
}

// May be called repeatedly: it returns at once while the feature is off or the watch is running.
// running_ is set before the monitor has answered, so a second call in between starts nothing; if
// the start then fails, chordTapFailed() clears it again.
void EditByVoiceService::start() {
    if (!d_.settings.editByVoiceEnabled.get() || running_) return;
    running_ = true;
    // One loop for the service's life: a consumer cancelled while it waits
    // would end the monitor's stream for good, and the chord would never
    // work again after the feature was switched off and on.
    if (!edgeTask_.hasTask()) edgeTask_.set(spawn(d_.main, edgeLoop(weak_from_this(), d_.monitor->stream())));
    spawnDetached(d_.main, startMonitor(weak_from_this(), d_.monitor));
}

Task<void> EditByVoiceService::startMonitor(Weak weak, std::shared_ptr<EditByVoiceMonitor> monitor) {
    const tl::expected<void, HotkeyMonitorError> started = co_await monitor->start();
    std::optional<std::string> reason;
    // Asked before the service is locked, so that no strong reference to it is held across a wait.
    if (!started) reason = co_await monitor->failureReason();
    auto self = weak.lock();
    if (!self) co_return;
    if (started)
        self->problem.set(std::nullopt);
    else
        self->chordTapFailed(started.error(), std::move(reason));
}

Task<void> EditByVoiceService::edgeLoop(Weak weak, AsyncStream<EditByVoiceMonitor::Edge> edges) {
    while (true) {
        const std::optional<EditByVoiceMonitor::Edge> edge = co_await edges.next();
        if (!edge) co_return;
        auto self = weak.lock();
        if (!self) co_return;
        // Edges of a watch that was stopped meanwhile.
        if (!self->running_) continue;
        std::shared_ptr<EditByVoiceController> controller = self->d_.controller;
        if (*edge == EditByVoiceMonitor::Edge::down) {
            std::shared_ptr<CaptureInstructionListener> listener = self->d_.listener;
            std::optional<std::string> uid = preferredInputDeviceUID(self->d_.settings);
            // Released before the waits below, which may last long; the copied listener and
            // controller pointers are enough to finish this edge. The device is set first, so the
            // press listens on the one preferred now.
            self.reset();
            co_await listener->useInputDevice(std::move(uid));
            co_await controller->chordDown();
        } else {
            self.reset();
            co_await controller->chordUp();
        }
    }
}

// Clears running_ first, since the planned retry goes through start(), which returns while it is
// set. An open attempt is ended because its release would no longer be reported.
void EditByVoiceService::chordTapFailed(const HotkeyMonitorError& error, std::optional<std::string> reason) {
    running_ = false;
    d_.controller->endOpenAttempt();
    // Only a refused keyboard is a missing permission; a watch that could
    // not be made says why (calling it a missing permission would send the
    // user to fix what is not broken).
    if (error.is<HotkeyMonitorError::PermissionDenied>())
        problem.set(HotkeyMonitorAvailability::missingInputMonitoringPermission());
    else
        problem.set(HotkeyMonitorAvailability::unavailable(reason.value_or(std::string(caseName(error)))));
    const std::string why = reason ? std::string(caseName(error)) + ", " + *reason : std::string(caseName(error));
    log_.error("the edit chord is not running: %{public}s", why);
    scheduleRetry();
}

// Keeps at most one retry waiting. startsLeft_ is not refilled after a successful start: with a
// limit of 12 and a delay of 5 seconds, the thirteenth failure is still reported and logged but
// plans nothing.
void EditByVoiceService::scheduleRetry() {
    if (retryTask_.hasTask() || startsLeft_ <= 0) return;
    --startsLeft_;
    retryTask_.set(spawn(d_.main, retryLater(weak_from_this(), &d_.clock)));
}

Task<void> EditByVoiceService::retryLater(Weak weak, ContinuousClock* clock) {
    (void)co_await sleep(*clock, restartDelay);
    if (isCancelled()) co_return;
    auto self = weak.lock();
    if (!self) co_return;
    // Cleared before start(), because a new failure ends in scheduleRetry(), which returns while
    // the field holds a task; the chain would stop after one retry.
    self->retryTask_.clear();
    self->start();
}

// Leaves edgeTask_ alone, so the loop goes on reading and discards edges until the next start().
// It returns before the monitor has stopped; the detached task keeps the monitor alive until then.
void EditByVoiceService::stop() {
    retryTask_.cancelAndClear();
    running_ = false;
    // An attempt left open would keep the microphone listening and the trigger held, waiting
    // for a release no watch reports any more.
    d_.controller->endOpenAttempt();
    spawnDetached(d_.main, [](std::shared_ptr<EditByVoiceMonitor> monitor) -> Task<void> {
        co_await monitor->stop();
    }(d_.monitor));
}

// Reads the chord and the device now and hands them to the tasks by value. The device reaches the
// listener even when the feature is off.
void EditByVoiceService::applySettings() {
    const TriggerDescriptor chord = chordOf(d_.settings);
    spawnDetached(
        d_.main,
        [](std::shared_ptr<CaptureInstructionListener> listener, std::optional<std::string> uid) -> Task<void> {
            co_await listener->useInputDevice(std::move(uid));
        }(d_.listener, preferredInputDeviceUID(d_.settings)));
    if (!d_.settings.editByVoiceEnabled.get()) {
        stop();
        return;
    }
    spawnDetached(
        d_.main,
        [](Weak weak, std::shared_ptr<EditByVoiceMonitor> monitor, TriggerDescriptor descriptor) -> Task<void> {
            // The chord is updated before start(), so a watch that begins here begins with the new
            // chord. For one already running, start() does nothing and the update alone counts.
            co_await monitor->update(std::move(descriptor));
            if (auto self = weak.lock()) self->start();
        }(weak_from_this(), d_.monitor, chord));
}

void EditByVoiceService::resumeIfEnabled() {
    if (!d_.settings.editByVoiceEnabled.get()) return;
    spawnDetached(d_.main, [](Weak weak, std::shared_ptr<EditByVoiceMonitor> monitor) -> Task<void> {
        co_await monitor->restart();
        // If an earlier start had failed, this tries again at once without using up one of the
        // counted retries.
        if (auto self = weak.lock()) self->start();
    }(weak_from_this(), d_.monitor));
}

void resumeEditByVoiceAfterWake() {
    if (const auto& service = EditByVoiceService::current()) service->resumeIfEnabled();
}

} // namespace quillotte
