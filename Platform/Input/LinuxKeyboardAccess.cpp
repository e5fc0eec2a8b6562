/*
 * Chooses how keys are read by session type: XInput2 on X11, the global shortcuts portal on
 * Wayland, and the evdev devices as the fallback for every session. listenAccess, triggerRoute and
 * makeWatcherOf each try the sources in that order. The chosen trigger and edit chord are stored
 * under portalMutex_ and sent to a live portal session, or used when the next one opens. The
 * watchers for both share that session.
 */
#include "Platform/Input/LinuxKeyboardAccess.h"

#include "Platform/Input/EvdevKeyWatcher.h"
#include "Platform/Input/XInput2KeyWatcher.h"

namespace quillotte::platform {

std::string LinuxKeyboardAccess::waylandUnavailableReason(const std::string& evdevReason) {
    return "the trigger cannot be read on this Wayland session: the desktop offers no global shortcuts portal, "
           "and " + evdevReason + ". Use a desktop whose portal offers global shortcuts, or add yourself to the "
           "input group (sudo usermod -aG input $USER) and log in again";
}

ListenAccess LinuxKeyboardAccess::listenAccess() {
    if (session_ == DesktopSessionType::x11 && XInput2KeyWatcher::isAvailable())
        return {ListenAccess::Status::granted, ""};
    if (session_ == DesktopSessionType::wayland) {
        // A live session answers without asking the bus again.
        if (portalAnswers()) return {ListenAccess::Status::granted, ""};
    }
    ListenAccess evdev = EvdevKeyWatcher::access(evdevFolder_);
    // Granted and denied go back as evdev reports them; only unavailable gets a reason that also
    // names the session's own missing source.
    if (evdev.status != ListenAccess::Status::unavailable) return evdev;
    switch (session_) {
    case DesktopSessionType::wayland: evdev.reason = waylandUnavailableReason(evdev.reason); break;
    case DesktopSessionType::x11:
    case DesktopSessionType::none: evdev.reason = "no X display with XInput 2.2 and " + evdev.reason; break;
    }
    return evdev;
}

bool LinuxKeyboardAccess::portalAnswers() {
    std::shared_ptr<PortalShortcutSession> live;
    {
        // The lock covers only taking a strong reference, which keeps the session alive while it
        // is queried without the mutex.
        std::lock_guard lock(portalMutex_);
        live = portal_.lock();
    }
    return (live && live->isConnected()) || PortalShortcutSession::isOffered();
}

TriggerRoute LinuxKeyboardAccess::triggerRoute() {
    if (session_ == DesktopSessionType::x11 && XInput2KeyWatcher::isAvailable()) return {TriggerSource::xInput2, ""};
    // portalAnswers takes and releases portalMutex_ itself, so it has to finish before the lock
    // below.
    if (session_ == DesktopSessionType::wayland && portalAnswers()) {
        std::lock_guard lock(portalMutex_);
        TriggerRoute route{TriggerSource::shortcutsPortal, portalShortcut_.limitation};
        if (editChordShortcut_) route.editChordLimitation = editChordShortcut_->limitation;
        return route;
    }
    if (EvdevKeyWatcher::access(evdevFolder_).isGranted()) return {TriggerSource::inputDevices, ""};
    return {};
}

// Takes no lock itself: both callers hold portalMutex_ while it copies the shortcuts, the trigger
// first.
std::vector<PortalShortcut> LinuxKeyboardAccess::portalShortcuts() const {
    std::vector<PortalShortcut> shortcuts{portalShortcut_};
    if (editChordShortcut_) shortcuts.push_back(*editChordShortcut_);
    return shortcuts;
}

// Locks portalMutex_, so the setters leave their own locked block before calling it. Without a
// live session nothing is sent.
void LinuxKeyboardAccess::rebindPortal() {
    std::shared_ptr<PortalShortcutSession> live;
    std::vector<PortalShortcut> shortcuts;
    {
        std::lock_guard lock(portalMutex_);
        shortcuts = portalShortcuts();
        live = portal_.lock();
    }
    if (live) live->rebind(std::move(shortcuts));
}

void LinuxKeyboardAccess::setTrigger(const TriggerDescriptor& trigger) {
    {
        std::lock_guard lock(portalMutex_);
        portalShortcut_ = PortalShortcut::of(trigger);
    }
    rebindPortal();
}

void LinuxKeyboardAccess::setEditChord(const std::optional<TriggerDescriptor>& chord) {
    {
        std::lock_guard lock(portalMutex_);
        editChordShortcut_ = chord ? std::optional(PortalShortcut::editChord(*chord)) : std::nullopt;
    }
    rebindPortal();
}

tl::expected<std::unique_ptr<KeyWatcher>, std::string> LinuxKeyboardAccess::makeWatcher() {
    return makeWatcherOf(PortalShortcut::triggerId);
}

tl::expected<std::unique_ptr<KeyWatcher>, std::string> LinuxKeyboardAccess::makeEditChordWatcher() {
    return makeWatcherOf(PortalShortcut::editChordId);
}

tl::expected<std::unique_ptr<KeyWatcher>, std::string> LinuxKeyboardAccess::makeWatcherOf(const char* shortcutId) {
    // Gathers why the preferred source failed, so that the final error names both, such as "no
    // global shortcuts portal; " followed by evdev's reason. It is dropped when a later source
    // works.
    std::string failures;
    if (session_ == DesktopSessionType::x11) {
        auto x = XInput2KeyWatcher::create();
        if (x) return std::unique_ptr<KeyWatcher>(std::move(*x));
        failures = x.error() + "; ";
    }
    if (session_ == DesktopSessionType::wayland) {
        // Held across the check and the opening, so two threads making watchers at once end up
        // with one session instead of opening two.
        std::unique_lock lock(portalMutex_);
        std::shared_ptr<PortalShortcutSession> portal = portal_.lock();
        if (!portal && PortalShortcutSession::isOffered()) {
            auto opened = PortalShortcutSession::open(portalShortcuts());
            // portal_ does not keep the session alive; the local `portal` does, until it is handed
            // to the watcher's create.
            if (opened) portal_ = portal = *opened;
            else failures = opened.error() + "; ";
        } else if (!portal) {
            failures = "no global shortcuts portal; ";
        }
        // Creating the watcher needs only the local reference, so setTrigger and setEditChord are
        // not held up meanwhile.
        lock.unlock();
        if (portal) {
            auto watcher = PortalShortcutWatcher::create(std::move(portal), shortcutId);
            if (watcher) return std::unique_ptr<KeyWatcher>(std::move(*watcher));
            failures = watcher.error() + "; ";
        }
    }
    auto evdev = EvdevKeyWatcher::create(evdevFolder_);
    if (evdev) return std::unique_ptr<KeyWatcher>(std::move(*evdev));
    return tl::unexpected(failures + evdev.error());
}

} // namespace quillotte::platform
