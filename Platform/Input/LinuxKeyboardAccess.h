#pragma once

#include "DictationCore/Hotkey/KeyEventFlags.h"
#include "DictationCore/Hotkey/VirtualKeyCodes.h"
#include "Platform/Input/KeyboardAccess.h"
#include "Platform/Input/PortalShortcutWatcher.h"
#include "Platform/Session/DesktopSession.h"

#include <filesystem>
#include <memory>
#include <mutex>

namespace quillotte::platform {

// The keyboard of a Linux session. On X11: XInput2 raw events, else the
// evdev devices. On Wayland, where an X server (XWayland) sees only the keys
// typed into X11 windows, never XInput2: the desktop's global shortcuts
// portal, whose shortcut's hold is reported as a hold of `portalKey` (right
// Alt, the trigger's default on Linux) to every watch made here through one
// portal session, else the evdev devices, else
// nothing, with the reason and its fix. Without a session: the evdev
// devices.
class LinuxKeyboardAccess final : public KeyboardAccess {
public:
    static constexpr PortalShortcutSession::StandsFor rightAlt{VirtualKeyCodes::rightOption, KeyEventFlags::option};

    explicit LinuxKeyboardAccess(DesktopSessionType session = DesktopSession::current(),
                                 std::filesystem::path evdevFolder = "/dev/input",
                                 PortalShortcutSession::StandsFor portalKey = rightAlt)
        : session_(session), evdevFolder_(std::move(evdevFolder)), portalKey_(portalKey) {}

    ListenAccess listenAccess() override;
    [[nodiscard]] tl::expected<std::unique_ptr<KeyWatcher>, std::string> makeWatcher() override;

    // What a Wayland session lacks when nothing can watch the trigger.
    static std::string waylandUnavailableReason(const std::string& evdevReason);

private:
    DesktopSessionType session_;
    std::filesystem::path evdevFolder_;
    PortalShortcutSession::StandsFor portalKey_;
    // The portal session every watch made here shares, while one lives.
    std::mutex portalMutex_;
    std::weak_ptr<PortalShortcutSession> portal_;
};

} // namespace quillotte::platform
