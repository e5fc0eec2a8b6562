/*
 * Runs the trigger watch as an actor: each public operation hops to the executor first, so the
 * settings and the current runner are touched from one place. Starting asks the keyboard for a
 * watcher, wraps it with the stream's producer end in a runner, and keeps that runner only once
 * its thread is going. Rebuild and update replace the runner by stopping and starting in one go,
 * while readers stay on the same stream. An empty runner pointer means that nothing is being
 * watched.
 */
#include "ZudavavozIze/Session/EventTapHotkeyMonitor.h"

#include "DictationCore/Concurrency/Hop.h"
#include "ZudavavozIze/Session/EventTapRunner.h"

namespace quillotte {

EventTapHotkeyMonitor::EventTapHotkeyMonitor(TriggerDescriptor descriptor, bool wantsToSwallowTriggerEvent,
                                             Dependencies dependencies)
    : stream_(AsyncStream<HotkeyEvent>::make(AsyncStream<HotkeyEvent>::Buffering::unbounded())),
      log_("HotkeyMonitor"),
      descriptor_(std::move(descriptor)),
      wantsToSwallowTriggerEvent_(wantsToSwallowTriggerEvent),
      dependencies_(std::move(dependencies)) {}

// A watch thread outliving its monitor would go on using the clock and the
// stream it was given.
EventTapHotkeyMonitor::~EventTapHotkeyMonitor() { stopHere(); }

Task<AsyncStream<HotkeyEvent>> EventTapHotkeyMonitor::events() {
    co_await hop(dependencies_.executor);
    co_return stream_.stream;
}

// Listening is checked first, since without it nothing else matters. Accessibility counts only
// when the trigger's own events are to be held back, and an empty check function counts as not
// granted.
Task<HotkeyMonitorAvailability> EventTapHotkeyMonitor::availability() {
    co_await hop(dependencies_.executor);
    const platform::ListenAccess access = dependencies_.keyboard->listenAccess();
    switch (access.status) {
    case platform::ListenAccess::Status::denied: co_return HotkeyMonitorAvailability::missingInputMonitoringPermission();
    // A Linux session may offer no keyboard to watch at all (no X display, no portal, no input device).
    case platform::ListenAccess::Status::unavailable: co_return HotkeyMonitorAvailability::unavailable(access.reason);
    case platform::ListenAccess::Status::granted: break;
    }
    if (!wantsToSwallowTriggerEvent_) co_return HotkeyMonitorAvailability::available();
    if (dependencies_.isAccessibilityTrusted && dependencies_.isAccessibilityTrusted())
        co_return HotkeyMonitorAvailability::available();
    co_return HotkeyMonitorAvailability::missingAccessibilityPermission();
}

Task<tl::expected<void, HotkeyMonitorError>> EventTapHotkeyMonitor::start() {
    co_await hop(dependencies_.executor);
    co_return startHere();
}

// Must already be on the executor. It does not hop itself, so rebuild() and update() can stop and
// start without a suspension point in between where another operation could slip in.
tl::expected<void, HotkeyMonitorError> EventTapHotkeyMonitor::startHere() {
    if (runner_) return {};
    // Where the desktop binds the keys (its shortcuts portal), it is asked
    // for this trigger.
    dependencies_.keyboard->setTrigger(descriptor_);
    // Only a denial ends here. An unavailable keyboard goes on to makeWatcher(), whose failure is
    // reported as tapCreationFailed.
    if (dependencies_.keyboard->listenAccess().status == platform::ListenAccess::Status::denied) {
        log_.error("cannot start: Input Monitoring is not granted");
        return tl::unexpected(HotkeyMonitorError::permissionDenied());
    }
    auto watcher = dependencies_.keyboard->makeWatcher();
    if (!watcher) return tl::unexpected(HotkeyMonitorError::tapCreationFailed());
    // Both the wish and the watcher's ability are needed: wanted but listen-only gives false, and
    // the runner then passes on the trigger's events.
    const bool filtering = wantsToSwallowTriggerEvent_ && (*watcher)->canSwallow();
    if (wantsToSwallowTriggerEvent_ && !filtering && !toldListenOnly_) {
        toldListenOnly_ = true;
        log_.notice("the trigger's own key events cannot be held back on this desktop, watching only");
    }
    auto runner = std::make_shared<EventTapRunner>(descriptor_, filtering, stream_.continuation, std::move(*watcher),
                                                   dependencies_.uptime);
    if (!runner->start()) return tl::unexpected(HotkeyMonitorError::tapCreationFailed());
    // Kept only after the thread started, so a failed start leaves the pointer empty and a later
    // start() tries afresh.
    runner_ = std::move(runner);
    log_.info("tap running, trigger %{public}s, filtering %{bool,public}d", descriptor_.name, filtering);
    return {};
}

Task<void> EventTapHotkeyMonitor::stop() {
    co_await hop(dependencies_.executor);
    stopHere();
}

void EventTapHotkeyMonitor::stopHere() {
    if (!runner_) return;
    // Dropping the pointer alone would not end the watch, because the thread holds its own share
    // of the runner.
    runner_->stop();
    runner_.reset();
}

Task<void> EventTapHotkeyMonitor::rebuild() {
    co_await hop(dependencies_.executor);
    if (!runner_) co_return;
    stopHere();
    const auto started = startHere();
    if (!started) log_.error("could not rebuild the tap: %{public}s", caseName(started.error()));
}

Task<void> EventTapHotkeyMonitor::update(TriggerDescriptor descriptor, bool wantsToSwallowTriggerEvent) {
    co_await hop(dependencies_.executor);
    // Unchanged settings leave the watch alone; a needless restart would report a held trigger as
    // released.
    if (descriptor == descriptor_ && wantsToSwallowTriggerEvent == wantsToSwallowTriggerEvent_) co_return;
    descriptor_ = std::move(descriptor);
    wantsToSwallowTriggerEvent_ = wantsToSwallowTriggerEvent;
    // While stopped, the new settings are only stored, and the next start() uses them.
    if (!runner_) co_return;
    stopHere();
    const auto started = startHere();
    if (!started) log_.error("could not rebuild the tap: %{public}s", caseName(started.error()));
}

} // namespace quillotte
