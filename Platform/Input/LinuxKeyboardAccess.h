#pragma once

#include "DictationCore/Hotkey/KeyEventFlags.h"
#include "DictationCore/Hotkey/VirtualKeyCodes.h"
#include "Platform/Input/KeyboardAccess.h"
#include "Platform/Input/PortalShortcutWatcher.h"
#include "Platform/Session/DesktopSession.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace quillotte::platform {

// The keyboard of a Linux session. On X11: XInput2 raw events, else the
// evdev devices. On Wayland, where an X server (XWayland) sees only the keys
// typed into X11 windows, never XInput2: the desktop's global shortcuts
// portal, asked for the trigger the monitor sets (right Alt, the default on
// Linux, until then), whose shortcut's hold is reported as a hold of that
// trigger to every watch made here through one portal session (a new
// trigger is bound again in that session's place) and, while edit by voice
// watches its chord, a second shortcut whose hold is reported as the chord's
// modifiers held to the watches of the chord; else the evdev devices,
// else nothing, with the reason and its fix. Without a session: the evdev
// devices.
class LinuxKeyboardAccess final : public KeyboardAccess {
public:
    explicit LinuxKeyboardAccess(DesktopSessionType session = DesktopSession::current(),
                                 std::filesystem::path evdevFolder = "/dev/input")
        : session_(session), evdevFolder_(std::move(evdevFolder)) {}

    ListenAccess listenAccess() override;
    [[nodiscard]] tl::expected<std::unique_ptr<KeyWatcher>, std::string> makeWatcher() override;
    void setTrigger(const TriggerDescriptor& trigger) override;
    void setEditChord(const std::optional<TriggerDescriptor>& chord) override;
    [[nodiscard]] tl::expected<std::unique_ptr<KeyWatcher>, std::string> makeEditChordWatcher() override;
    TriggerRoute triggerRoute() override;

    // What a Wayland session lacks when nothing can watch the trigger.
    static std::string waylandUnavailableReason(const std::string& evdevReason);

private:
    // A live portal session, or a portal on the bus.
    bool portalAnswers();
    // A watch of the portal shortcut `shortcutId` on Wayland, else of the
    // keyboard.
    tl::expected<std::unique_ptr<KeyWatcher>, std::string> makeWatcherOf(const char* shortcutId);
    // Under the portal mutex: the shortcuts the portal is asked for.
    std::vector<PortalShortcut> portalShortcuts() const;
    // Asks a live portal session for the shortcuts now wanted.
    void rebindPortal();

    DesktopSessionType session_;
    std::filesystem::path evdevFolder_;
    // The portal session every watch made here shares, while one lives,
    // and the shortcuts it is asked for.
    std::mutex portalMutex_;
    PortalShortcut portalShortcut_ = PortalShortcut::of(TriggerDescriptor::rightOptionHold());
    std::optional<PortalShortcut> editChordShortcut_;
    std::weak_ptr<PortalShortcutSession> portal_;
};

} // namespace quillotte::platform
