#pragma once

#include <cstdint>
#include <optional>

namespace quillotte::platform {

// The Linux input layer's key codes (evdev's KEY_*, which are X11 key codes
// minus 8) mapped to the application's canonical virtual key codes.
namespace LinuxKeyCodes {

// Keys without a canonical code get 0x1000 plus their evdev code, which no
// canonical code uses, so they still count as "another key".
std::int64_t virtualKeyCode(unsigned evdevCode);

// The modifier flag a key holds while down (KeyEventFlags), or none for keys
// that are not modifiers.
std::optional<std::uint64_t> modifierFlag(unsigned evdevCode);

// X11 key codes are evdev codes plus 8.
inline constexpr unsigned x11Offset = 8;

} // namespace LinuxKeyCodes
} // namespace quillotte::platform
