/*
 * Turns raw key events into trigger edges, cancel requests and other-key reports on a thread of
 * its own. The thread runs the watcher in slices and, between them, looks for a stop request and
 * revives a watch that has gone dead. The mutex guards the control state and the producer end, so
 * a stop from outside and an event on the thread agree on whether the trigger is down. Stopping is
 * one-way: the request is never cleared, and a new watch takes a new runner.
 */
#include "ZudavavozIze/Session/EventTapRunner.h"

#include "DictationCore/Hotkey/VirtualKeyCodes.h"
#include "Platform/Input/KeyWatchThread.h"

namespace quillotte {

namespace {

// The length asked of each slice, and so the rhythm of the watchdog, which looks at the watcher
// only after a slice returns. Stopping need not wait for it, because stop() also wakes the
// watcher.
constexpr Duration sliceLength = seconds(2);

// Linux keeps 15 characters of a thread's name.
constexpr const char* shortThreadName = "hotkey-tap";

// Handed to KeyWatchThread with each start and shared by all runners in the process, so that tests
// can wait for detached threads nobody joins.
std::atomic<int> liveThreads{0};

} // namespace

EventTapRunner::EventTapRunner(TriggerDescriptor descriptor, bool swallowsTriggerEvent,
                               AsyncStream<HotkeyEvent>::Continuation continuation,
                               std::unique_ptr<platform::KeyWatcher> watcher, const UptimeClock& uptime)
    : descriptor_(std::move(descriptor)),
      swallowsTriggerEvent_(swallowsTriggerEvent),
      continuation_(std::move(continuation)),
      log_("HotkeyTap"),
      uptime_(uptime),
      watcher_(std::move(watcher)) {
    control_.isEnabled = true;
}

// The runner must already be owned by a shared_ptr, since shared_from_this() gives the thread its
// own share. That share keeps the runner alive after the monitor has let go.
bool EventTapRunner::start() {
    {
        // Set before the thread exists: a thread that ended quickly would clear the flag first,
        // and setting it afterwards would leave it true with the watcher already gone.
        std::lock_guard lock(mutex_);
        control_.threadRunning = true;
    }
    if (platform::KeyWatchThread::start(shortThreadName, liveThreads,
                                        [self = shared_from_this()] { self->threadBody(); }))
        return true;
    std::lock_guard lock(mutex_);
    control_.threadRunning = false;
    control_.isEnabled = false;
    return false;
}

void EventTapRunner::threadBody() {
    const platform::KeyWatcher::Handler handler = [this](const platform::KeyEvent& e) { return handle(e); };
    while (true) {
        {
            std::lock_guard lock(mutex_);
            if (control_.stopRequested) break;
        }
        watcher_->runSlice(sliceLength, handler);
        if (watcher_->isEnabled()) {
            std::lock_guard lock(mutex_);
            control_.isEnabled = true;
        } else {
            bool stopping;
            {
                // Asked again because the stop may have come during the slice; a watcher that
                // ended for that reason must not be enabled again.
                std::lock_guard lock(mutex_);
                stopping = control_.stopRequested;
                if (stopping) control_.isEnabled = false;
            }
            if (!stopping) {
                // The watchdog: the watch stopped working (the X connection
                // or a device went away); make it work again.
                const bool enabled = watcher_->enable();
                std::int64_t count;
                {
                    std::lock_guard lock(mutex_);
                    count = ++control_.reEnableCount;
                    control_.isEnabled = enabled;
                }
                if (enabled) log_.error("watchdog found the tap disabled, re-enabled it (%{public}ld so far)", count);
                else log_.error("watchdog found the tap disabled and could not enable it (%{public}ld tries so far)", count);
            }
        }
    }
    {
        // The flag falls under the mutex before the watcher is destroyed. stop() wakes the watcher
        // under the same mutex and only while the flag is set, so it can't reach a destroyed one.
        std::lock_guard lock(mutex_);
        control_.isEnabled = false;
        control_.threadRunning = false;
    }
    // No one wakes the watcher any more: it may go.
    watcher_.reset();
}

bool EventTapRunner::handle(const platform::KeyEvent& event) {
    using platform::KeyEventType;
    std::unique_lock lock(mutex_);
    // After a stop the producer end has been taken away, so nothing may be yielded; events still
    // in the slice are simply passed on.
    if (control_.stopRequested) return true;

    if (event.type == KeyEventType::tapDisabledByTimeout || event.type == KeyEventType::tapDisabledByUserInput) {
        const char* reason = event.type == KeyEventType::tapDisabledByTimeout ? "timeout" : "user input";
        // Released around the call into the watcher, so that stop() is not held up while the watch
        // is being enabled.
        lock.unlock();
        const bool enabled = watcher_->enable();
        lock.lock();
        const std::int64_t count = ++control_.reEnableCount;
        control_.isEnabled = enabled;
        lock.unlock();
        log_.error("tap disabled by %{public}s, re-enabled (%{public}ld so far)", reason, count);
        return false;
    }

    const MonotonicTime at = event.timestamp;
    // Reported whether or not the trigger is down, and still passed on, so the focused application
    // sees Escape too.
    if (event.type == KeyEventType::keyDown && event.keyCode == VirtualKeyCodes::escape) {
        continuation_.yield(HotkeyEvent::cancelRequested(at));
        return true;
    }

    if (event.type == KeyEventType::flagsChanged) {
        const bool claimed = descriptor_.claims(event.keyCode);
        enum class Edge { none, down, up } edge = Edge::none;
        if (claimed) {
            const bool matched = descriptor_.matches(event.flags);
            // Only a change of state makes an event. With the trigger up, a matching change
            // reports down; a second matching one reports nothing; the first that no longer
            // matches reports up. Downs and ups therefore alternate on the stream.
            if (matched && !control_.triggerIsDown) {
                control_.triggerIsDown = true;
                edge = Edge::down;
                continuation_.yield(HotkeyEvent::triggerDown(at));
            } else if (!matched && control_.triggerIsDown) {
                control_.triggerIsDown = false;
                edge = Edge::up;
                continuation_.yield(HotkeyEvent::triggerUp(at));
            }
        }
        // The edge is already recorded and yielded, so logging and masking need no lock.
        lock.unlock();
        // Only modifier keys change flags, so no typed key reaches the log.
        log_.debug("flags changed: keyCode %{public}lld flags %{public}llu claimed %{bool,public}d eventNs "
                   "%{public}llu nowNs %{public}llu",
                   static_cast<long long>(event.keyCode), static_cast<unsigned long long>(event.flags), claimed,
                   static_cast<unsigned long long>(at.nanoseconds),
                   static_cast<unsigned long long>(uptime_.now().nanoseconds));
        // A lone modifier pressed and released would reach the focused
        // application too, and some (a Qt menu bar after Alt) move the focus.
        if (edge == Edge::down) watcher_->maskLoneModifier();
        if (edge == Edge::down) log_.info("trigger down");
        if (edge == Edge::up) log_.info("trigger up");
        if (!claimed) return true;
        // Applies to every flag change of a claimed key, including those that made no edge, so the
        // application never sees half of a press.
        return !swallowsTriggerEvent_;
    }

    if (event.type == KeyEventType::keyDown) {
        // Modifier keys are left out here, as their presses are judged through flag changes above.
        if (!TriggerDescriptor::modifierKeyCodes().contains(event.keyCode)) {
            // Keeps the low 16 bits so the code fits the event's field: 0x10024 would become
            // 0x0024.
            continuation_.yield(HotkeyEvent::otherKeyDown(static_cast<std::uint16_t>(event.keyCode & 0xFFFF), at));
        }
        return true;
    }
    return true;
}

void EventTapRunner::stop() {
    bool released = false;
    AsyncStream<HotkeyEvent>::Continuation continuation;
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex together with the release below. An event handled before this has
        // its edge counted in triggerIsDown; one handled later returns early, so no trigger-down
        // can follow the final trigger-up.
        control_.stopRequested = true;
        if (control_.threadRunning) watcher_->wake();
        // The release is told now: lost, it would leave the session listening with no key held.
        if (control_.triggerIsDown) {
            control_.triggerIsDown = false;
            released = true;
            continuation_.yield(HotkeyEvent::triggerUp(uptime_.now()));
        }
        // Moved into a local declared outside the locked block, so this reference is let go on the
        // stopping thread and after the mutex is free.
        continuation = std::move(continuation_);
        continuation_ = {};
    }
    if (released) log_.info("trigger up, the tap stopped while it was held");
}

int EventTapRunner::liveThreadCountForTesting() { return liveThreads.load(); }

std::int64_t EventTapRunner::reEnableCountForTesting() const {
    std::lock_guard lock(mutex_);
    return control_.reEnableCount;
}

} // namespace quillotte
