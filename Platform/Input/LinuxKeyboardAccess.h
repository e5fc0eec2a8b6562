#pragma once

#include "Platform/Input/KeyboardAccess.h"

#include <filesystem>

namespace quillotte::platform {

// The keyboard of a Linux session: XInput2 raw events when an X server
// answers at $DISPLAY (X11, and XWayland's view of it), else the evdev
// devices.
class LinuxKeyboardAccess final : public KeyboardAccess {
public:
    explicit LinuxKeyboardAccess(std::filesystem::path evdevFolder = "/dev/input") : evdevFolder_(std::move(evdevFolder)) {}

    ListenAccess listenAccess() override;
    [[nodiscard]] tl::expected<std::unique_ptr<KeyWatcher>, std::string> makeWatcher() override;

private:
    std::filesystem::path evdevFolder_;
};

} // namespace quillotte::platform
