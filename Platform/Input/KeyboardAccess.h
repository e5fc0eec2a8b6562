#pragma once

#include "Platform/Input/KeyWatcher.h"

#include <tl/expected.hpp>

#include <memory>
#include <string>

namespace quillotte::platform {

// Whether this process may watch the keyboard.
struct ListenAccess {
    enum class Status {
        granted,
        // There are keyboards, but this process may not read them (on
        // Wayland: not in the "input" group).
        denied,
        // Nothing to watch: no X server with XInput2 and no keyboard device.
        unavailable,
    };
    Status status = Status::unavailable;
    // For denied and unavailable: what is missing, in words for the user.
    std::string reason;

    bool isGranted() const { return status == Status::granted; }
};

// The keyboard of the desktop session. Callable from any thread.
class KeyboardAccess {
public:
    virtual ~KeyboardAccess() = default;

    virtual ListenAccess listenAccess() = 0;
    // A new watch of the keyboard; its owner drives it from one thread. The
    // error is a short reason for the log.
    [[nodiscard]] virtual tl::expected<std::unique_ptr<KeyWatcher>, std::string> makeWatcher() = 0;
};

} // namespace quillotte::platform
