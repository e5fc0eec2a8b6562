/*
 * Runs the hotkey monitor through detached tasks on the main executor and records in hotkeyProblem
 * what keeps it from working. A failed start for want of Input Monitoring begins a polling watcher
 * that starts the trigger again once the grant is there; a successful start goes on to check the
 * right to post events, which has a watcher of its own. The handle fields tell whether a watcher
 * is running, so each watcher clears its own before it finishes by itself. The tasks take a weak
 * pointer and lock it after each wait.
 */
#include "ZudavavozIze/App/TriggerControl.h"

#include "DictationCore/Concurrency/Cancellation.h"
#include "DictationCore/Concurrency/Sleep.h"
#include "DictationCore/Concurrency/Spawn.h"
#include "DictationCore/Hotkey/TriggerKeyName.h"
#include "ZudavavozIze/EditByVoice/EditByVoiceService.h"
#include "ZudavavozIze/Presentation/TriggerHint.h"
#include "ZudavavozIze/Settings/AppSettings.h"

namespace quillotte {

namespace {

// The pause between two looks at the permissions, so a grant is noticed about a second after it is
// given at the latest.
constexpr Duration watchInterval = seconds(1);

std::string describe(const HotkeyMonitorError& error) {
    if (error.is<HotkeyMonitorError::PermissionDenied>()) return "the keyboard may not be watched (permissionDenied)";
    if (error.is<HotkeyMonitorError::TapCreationFailed>())
        return "the keyboard watch could not be made (tapCreationFailed)";
    if (const auto* failed = error.getIf<HotkeyMonitorError::Failed>()) return "failed: " + failed->code;
    return std::string(caseName(error));
}

} // namespace

std::shared_ptr<TriggerControl> TriggerControl::make(Dependencies dependencies) {
    return std::shared_ptr<TriggerControl>(new TriggerControl(std::move(dependencies)));
}

TriggerControl::TriggerControl(Dependencies dependencies) : d_(std::move(dependencies)) {}

void TriggerControl::startTrigger() { spawnDetached(d_.main, triggerStart(weak_from_this(), d_.monitor)); }

// Static, with the monitor passed by shared pointer: the monitor stays alive across the awaits
// while this object may go, which the lock after each await finds out.
Task<void> TriggerControl::triggerStart(Weak weak, std::shared_ptr<EventTapHotkeyMonitor> monitor) {
    tl::expected<void, HotkeyMonitorError> started = co_await monitor->start();
    if (started) {
        auto self = weak.lock();
        if (!self) co_return;
        self->hotkeyProblem.set(std::nullopt);
        // The desktop has now bound the trigger (and said what it cannot
        // bind of it): what the session lets a dictation do is read again.
        self->d_.permissions.refreshInBackground();
        self->checkPostEventRight();
        co_return;
    }
    HotkeyMonitorAvailability availability = co_await monitor->availability();
    auto self = weak.lock();
    if (!self) co_return;
    const std::string description = describe(started.error());
    // Not `available`: that would have the tray say "Hold ... to dictate"
    // while no key is watched, a failure reported as success.
    if (availability.is<HotkeyMonitorAvailability::Available>())
        availability = HotkeyMonitorAvailability::unavailable(description);
    // Set before the watcher is started below, because that watcher ends as soon as the problem is
    // anything but the missing Input Monitoring permission.
    self->hotkeyProblem.set(availability);
    // The session's own reason says what to do about it.
    const auto* unavailable = availability.getIf<HotkeyMonitorAvailability::Unavailable>();
    if (unavailable && !unavailable->reason.empty() && unavailable->reason != description)
        self->log_.error("the trigger is not running: %{public}s; %{public}s", description, unavailable->reason);
    else
        self->log_.error("the trigger is not running: %{public}s", description);
    if (availability.is<HotkeyMonitorAvailability::MissingInputMonitoringPermission>())
        self->watchInputMonitoringGrant();
}

// Three outcomes: with post-event access there is nothing to do; with Accessibility trusted but no
// access yet, the right is requested at once; with neither, the problem is published and a watcher
// polls for the grant.
void TriggerControl::checkPostEventRight() {
    if (d_.permissions.hasPostEventAccess()) return;
    if (d_.permissions.isAccessibilityTrusted()) {
        confirmPostEventRight();
        return;
    }
    hotkeyProblem.set(HotkeyMonitorAvailability::missingAccessibilityPermission());
    if (!didAskForAccessibility.get()) {
        didAskForAccessibility.set(true);
        if (d_.permissions.hasInputMonitoring()) d_.permissions.promptForAccessibility();
    }
    // A watcher that is already polling is kept, so repeated checks do not pile up tasks.
    if (!postEventWatcher.get())
        postEventWatcher.set(spawn(d_.main, postEventWatch(weak_from_this(), &d_.continuousClock)));
}

void TriggerControl::confirmPostEventRight() {
    if (d_.permissions.requestPostEvents()) {
        // Clears just the two problems this right can cause; another one, such as missing Input
        // Monitoring, stays published.
        const auto& problem = hotkeyProblem.get();
        if (problem && (problem->is<HotkeyMonitorAvailability::MissingAccessibilityPermission>() ||
                        problem->is<HotkeyMonitorAvailability::NeedsRestartToTypeIntoOtherApps>()))
            hotkeyProblem.set(std::nullopt);
        log_.notice("the post-event right is held, text can be typed into other apps");
        return;
    }
    // Trusted but still refused: polling on would not help, so the watcher is stopped and the user
    // is told a restart is needed.
    if (const auto& watcher = postEventWatcher.get()) watcher->cancel();
    postEventWatcher.set(std::nullopt);
    hotkeyProblem.set(HotkeyMonitorAvailability::needsRestartToTypeIntoOtherApps());
    log_.info("insertion: accessibility=true postEvent=false, a restart is needed");
}

Task<void> TriggerControl::postEventWatch(Weak weak, ContinuousClock* clock) {
    while (!isCancelled()) {
        // A cancelled wait still checks once.
        tl::expected<void, Cancelled> slept = co_await sleep(*clock, watchInterval);
        (void)slept;
        // Locked anew in each pass and released at its end, so the wait does not keep the object
        // alive.
        auto self = weak.lock();
        if (!self) co_return;
        if (self->d_.permissions.hasPostEventAccess()) {
            const auto& problem = self->hotkeyProblem.get();
            if (problem && problem->is<HotkeyMonitorAvailability::MissingAccessibilityPermission>())
                self->hotkeyProblem.set(std::nullopt);
            self->log_.notice("Accessibility granted, text can be typed into other apps");
            self->postEventWatcher.set(std::nullopt);
            co_return;
        }
        if (self->d_.permissions.isAccessibilityTrusted()) {
            // Cleared first, because confirmPostEventRight cancels whatever handle it finds and
            // would otherwise cancel the task it is called from.
            self->postEventWatcher.set(std::nullopt);
            self->confirmPostEventRight();
            co_return;
        }
    }
}

void TriggerControl::watchInputMonitoringGrant() {
    if (grantWatcher.get()) return;
    grantWatcher.set(spawn(d_.main, inputMonitoringWatch(weak_from_this(), &d_.continuousClock)));
}

Task<void> TriggerControl::inputMonitoringWatch(Weak weak, ContinuousClock* clock) {
    while (!isCancelled()) {
        tl::expected<void, Cancelled> slept = co_await sleep(*clock, watchInterval);
        (void)slept;
        auto self = weak.lock();
        if (!self) co_return;
        // The problem may have been solved or replaced during the wait; this watcher then has
        // nothing left to wait for.
        const auto& problem = self->hotkeyProblem.get();
        if (!problem || !problem->is<HotkeyMonitorAvailability::MissingInputMonitoringPermission>()) {
            self->grantWatcher.set(std::nullopt);
            co_return;
        }
        if (self->d_.permissions.hasInputMonitoring()) {
            self->log_.notice("Input Monitoring granted, starting the trigger");
            // Cleared before the start: should that fail for the same reason,
            // watchInputMonitoringGrant would do nothing while an old handle is set.
            self->grantWatcher.set(std::nullopt);
            self->startTrigger();
            co_return;
        }
    }
}

void TriggerControl::handleWake() {
    log_.notice("woke, rebuilding the event tap");
    resumeEditByVoiceAfterWake();
    // The monitor is a parameter and not a capture: parameters are kept in the coroutine's frame,
    // while captures would die with the temporary lambda at the end of this statement.
    spawnDetached(d_.main, [](std::shared_ptr<EventTapHotkeyMonitor> monitor) -> Task<void> {
        co_await monitor->rebuild();
    }(d_.monitor));
}

void TriggerControl::observeWake() {
    // A second call changes nothing. Without a notifier the flag stays false.
    if (isObservingWake.get() || !d_.wake) return;
    Weak weak = weak_from_this();
    // Taken as a plain pointer because the object may be locked just on the main executor; the
    // executor must outlive the handler.
    MainExecutor* main = &d_.main;
    // Told on the bus's thread; the handling is the main executor's.
    d_.wake->setWakeHandler([weak, main] {
        main->post([weak] {
            if (auto self = weak.lock()) self->handleWake();
        });
    });
    isObservingWake.set(true);
}

void TriggerControl::applySettings() {
    // Both settings are read now and passed by value, so the task works on this moment's settings
    // even if it runs later.
    const TriggerDescriptor descriptor = d_.settings.triggerDescriptor();
    const bool swallows = d_.settings.swallowsTriggerEvent.get();
    spawnDetached(d_.main,
                  [](std::shared_ptr<EventTapHotkeyMonitor> monitor, TriggerDescriptor d, bool swallow) -> Task<void> {
                      co_await monitor->update(std::move(d), swallow);
                  }(d_.monitor, descriptor, swallows));
}

std::string TriggerControl::triggerHint() const {
    // No problem counts as available, which gives the hint for a working trigger.
    return TriggerHint::text(TriggerKeyName::of(d_.settings.triggerDescriptor()),
                             hotkeyProblem.get().value_or(HotkeyMonitorAvailability::available()));
}

} // namespace quillotte
