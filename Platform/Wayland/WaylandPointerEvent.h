#pragma once

#include <cstdint>

namespace quillotte::platform {

// What the seat's pointer did over a surface of ours, in that surface's
// coordinates. `button` is the evdev code (BTN_LEFT is 0x110).
struct WaylandPointerEvent {
    enum class Kind { enter, motion, button, leave };
    Kind kind = Kind::motion;
    double x = 0;
    double y = 0;
    std::uint32_t button = 0;
    bool pressed = false;
};

} // namespace quillotte::platform
