/*
 * Turns key events into session events. The event loop and the two timers report to the listener
 * and do not touch the key state themselves; reduce runs the hotkey reducer on that state and
 * carries out the actions it returns. A double tap takes a shorter way, setting the locked state
 * directly. The tasks start from the handle given to attach(), so attach() has to come before
 * start(). Key times come from the uptime clock, while the waits run on the continuous clock.
 */
#include "ZudavavozIze/Session/SessionTrigger.h"

#include "DictationCore/Concurrency/Cancellation.h"
#include "DictationCore/Concurrency/Sleep.h"
#include "DictationCore/Concurrency/Spawn.h"
#include "DictationCore/Session/HotkeyReducer.h"
#include "ZudavavozIze/Settings/AppSettings.h"

#include <algorithm>

namespace quillotte {

SessionTrigger::SessionTrigger(Collaborators c, SessionTriggerListener& listener)
    : main_(c.main), continuousClock_(c.continuousClock), uptimeClock_(c.uptimeClock), settings_(c.settings),
      hotkeyMonitor_(std::move(c.hotkeyMonitor)), listener_(listener) {}

void SessionTrigger::start() {
    if (eventTask_.hasTask()) return;
    eventTask_.set(spawn(main_, eventLoop(self_, hotkeyMonitor_)));
}

Task<void> SessionTrigger::eventLoop(Weak weak, std::shared_ptr<HotkeyMonitor> monitor) {
    AsyncStream<HotkeyEvent> events = co_await monitor->events();
    // With the stream in hand the monitor is let go, and the trigger is locked anew for each
    // event, so waiting for a key keeps neither of them alive through this task.
    monitor.reset();
    while (true) {
        std::optional<HotkeyEvent> event = co_await events.next();
        if (!event) co_return;
        auto self = weak.lock();
        if (!self) co_return;
        self->listener_.hotkeyEventArrived(*event);
    }
}

void SessionTrigger::reduce(const HotkeyEvent& event) {
    const HotkeyTransition transition = HotkeyReducer::reduce(state_.get(), event, settings_.hotkeyConfiguration());
    // Stored before the actions run, because a RegisterTap action may lock hands-free and set the
    // state itself; storing afterwards would overwrite that lock.
    state_.set(transition.state);
    for (const HotkeyAction& action : transition.actions) {
        if (const auto* arm = action.getIf<HotkeyAction::ArmHoldTimer>()) {
            armHoldTimer(arm->deadline);
            listener_.applyEvent(SessionEvent::triggerPressed());
        } else if (const auto* tap = action.getIf<HotkeyAction::RegisterTap>()) {
            registerTap(tap->at);
        } else if (action.is<HotkeyAction::CancelHoldTimer>()) {
            holdTimerTask_.cancelAndClear();
            listener_.holdAbandoned();
            // An abandoned press cancels a session that is still armed; in another state the
            // session is left as it is.
            if (listener_.sessionState().is<SessionState::Armed>())
                listener_.applyEvent(SessionEvent::cancelRequested());
        } else if (action.is<HotkeyAction::BeginSession>()) {
            listener_.applyEvent(SessionEvent::holdThresholdReached());
        } else if (action.is<HotkeyAction::EndSession>()) {
            listener_.applyEvent(SessionEvent::triggerReleased());
        } else if (action.is<HotkeyAction::CancelSession>()) {
            listener_.applyEvent(SessionEvent::cancelRequested());
        }
    }
}

void SessionTrigger::armHoldTimer(MonotonicTime deadline) {
    holdTimerTask_.cancel();
    listener_.holdArmed();
    // What is left until the deadline, not the full hold time: a deadline 300 ms after the press,
    // handled 20 ms late, waits 280 ms. A deadline already past skips the sleep.
    const Duration wait = deadline.duration(now());
    holdTimerTask_.set(spawn(main_, holdTimer(self_, continuousClock_, wait)));
}

Task<void> SessionTrigger::holdTimer(Weak weak, ContinuousClock* clock, Duration wait) {
    if (wait > Duration::zero()) {
        tl::expected<void, Cancelled> slept = co_await sleep(*clock, wait);
        if (!slept) co_return;
    }
    // Also covers the path without a sleep, and a cancel that comes after the sleep has ended.
    if (isCancelled()) co_return;
    auto self = weak.lock();
    if (!self) co_return;
    self->listener_.hotkeyEventArrived(HotkeyEvent::holdTimerFired(self->now()));
}

void SessionTrigger::registerTap(MonotonicTime at) {
    if (settings_.tapToLock.get() != TapToLockMode::doubleTap) {
        lastTapAt_.set(at);
        return;
    }
    const std::optional<MonotonicTime> previous = lastTapAt_.get();
    const Duration window = settings_.hotkeyConfiguration().doubleTapWindow;
    // The window includes its end: with 400 ms, taps at 1000 and 1400 lock and taps at 1000 and
    // 1401 do not. A tap time earlier than the previous one never locks.
    if (previous && *previous <= at && at.duration(*previous) <= window &&
        listener_.sessionState().is<SessionState::Idle>()) {
        lockHandsFree(at);
    }
    lastTapAt_.set(at);
}

void SessionTrigger::lockHandsFree(MonotonicTime at) {
    lastTapAt_.set(std::nullopt);
    state_.set(HotkeyState::locked(at));
    isLocked_.set(true);
    // No hold timer runs here, so both events are sent back to back to take the session past its
    // armed state.
    listener_.applyEvent(SessionEvent::triggerPressed());
    listener_.applyEvent(SessionEvent::holdThresholdReached());
    armLockCap();
}

void SessionTrigger::sessionEnded() {
    lockCapTask_.cancelAndClear();
    isLocked_.set(false);
    // A hands-free session can end without the trigger (the pill's cancel, a
    // failure dismissed with Escape); the next press must start a session, not
    // end this one. A key that is physically held keeps its state, so that its
    // release is still read as one.
    if (state_.get().is<HotkeyState::Locked>()) state_.set(HotkeyState::idle());
}

void SessionTrigger::armLockCap() {
    lockCapTask_.cancel();
    // A setting of zero or less counts as one minute, a wait of 60 seconds.
    const std::int64_t minutes = std::max<std::int64_t>(settings_.lockedSessionCapMinutes.get(), 1);
    lockCapTask_.set(spawn(main_, lockCap(self_, continuousClock_, minutes)));
}

Task<void> SessionTrigger::lockCap(Weak weak, ContinuousClock* clock, std::int64_t minutes) {
    tl::expected<void, Cancelled> slept = co_await sleep(*clock, seconds(minutes * 60));
    if (!slept || isCancelled()) co_return;
    auto self = weak.lock();
    if (!self || !self->isLocked_.get()) co_return;
    self->log_.notice("hands free session hit the %{public}ld minute cap", static_cast<long>(minutes));
    // The cap ends the session as a key press would: a trigger-down while locked goes through the
    // listener like one from the keyboard.
    self->listener_.hotkeyEventArrived(HotkeyEvent::triggerDown(self->now()));
}

} // namespace quillotte
