#pragma once

#include <cstdint>

namespace quillotte {

// Key-code sets of the trigger logic, in the application's canonical virtual
// key codes.
namespace HotkeyKeyCodes {

// The arrow keys (left 123, right 124, down 125, up 126) never abandon a
// press or a hold: people move the caret while they dictate.
bool isNonCancelling(std::uint16_t keyCode);

} // namespace HotkeyKeyCodes
} // namespace quillotte
