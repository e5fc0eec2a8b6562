#pragma once

#include "Platform/Input/KeyboardAccess.h"
#include "Platform/Session/DesktopSession.h"

#include <filesystem>

namespace quillotte::platform {

// The keyboard of a Linux session. On X11: XInput2 raw events, else the
// evdev devices. On Wayland, where an X server (XWayland) sees only the keys
// typed into X11 windows, never XInput2: the evdev devices, else nothing,
// with the reason and its fix. Without a session: the evdev devices.
class LinuxKeyboardAccess final : public KeyboardAccess {
public:
    explicit LinuxKeyboardAccess(DesktopSessionType session = DesktopSession::current(),
                                 std::filesystem::path evdevFolder = "/dev/input")
        : session_(session), evdevFolder_(std::move(evdevFolder)) {}

    ListenAccess listenAccess() override;
    [[nodiscard]] tl::expected<std::unique_ptr<KeyWatcher>, std::string> makeWatcher() override;

    // What a Wayland session lacks when nothing can watch the trigger.
    static std::string waylandUnavailableReason(const std::string& evdevReason);

private:
    DesktopSessionType session_;
    std::filesystem::path evdevFolder_;
};

} // namespace quillotte::platform
