/*
 * Translates evdev key codes in two independent ways: virtualKeyCode looks up a fixed table and
 * falls back to a computed code, while modifierFlag picks a flag by switch. A key can therefore
 * have a canonical code and still be no modifier, as Num Lock does. Neither function changes any
 * state after the table is built.
 */
#include "Platform/Input/LinuxKeyCodes.h"

#include "DictationCore/Hotkey/KeyEventFlags.h"

#include <linux/input-event-codes.h>

#include <unordered_map>

namespace quillotte::platform::LinuxKeyCodes {

namespace {

const std::unordered_map<unsigned, std::int64_t>& table() {
    // Built once on the first call, which C++ makes thread-safe for a local static, and only read
    // afterwards. The codes follow key positions rather than any order (KEY_6 is 22 but KEY_5 is
    // 23), so gaps and swaps must stay. Insert and Help share 114, so a canonical code cannot be
    // turned back into one evdev code.
    static const std::unordered_map<unsigned, std::int64_t> codes{
        // Letters and digits (their positions, as on an ANSI keyboard).
        {KEY_A, 0}, {KEY_S, 1}, {KEY_D, 2}, {KEY_F, 3}, {KEY_H, 4}, {KEY_G, 5}, {KEY_Z, 6}, {KEY_X, 7},
        {KEY_C, 8}, {KEY_V, 9}, {KEY_102ND, 10}, {KEY_B, 11}, {KEY_Q, 12}, {KEY_W, 13}, {KEY_E, 14},
        {KEY_R, 15}, {KEY_Y, 16}, {KEY_T, 17}, {KEY_1, 18}, {KEY_2, 19}, {KEY_3, 20}, {KEY_4, 21},
        {KEY_6, 22}, {KEY_5, 23}, {KEY_EQUAL, 24}, {KEY_9, 25}, {KEY_7, 26}, {KEY_MINUS, 27}, {KEY_8, 28},
        {KEY_0, 29}, {KEY_RIGHTBRACE, 30}, {KEY_O, 31}, {KEY_U, 32}, {KEY_LEFTBRACE, 33}, {KEY_I, 34},
        {KEY_P, 35}, {KEY_ENTER, 36}, {KEY_L, 37}, {KEY_J, 38}, {KEY_APOSTROPHE, 39}, {KEY_K, 40},
        {KEY_SEMICOLON, 41}, {KEY_BACKSLASH, 42}, {KEY_COMMA, 43}, {KEY_SLASH, 44}, {KEY_N, 45}, {KEY_M, 46},
        {KEY_DOT, 47}, {KEY_TAB, 48}, {KEY_SPACE, 49}, {KEY_GRAVE, 50}, {KEY_BACKSPACE, 51},
        {KEY_ESC, 53},
        // Modifiers: Super stands for Command.
        {KEY_RIGHTMETA, 54}, {KEY_LEFTMETA, 55}, {KEY_LEFTSHIFT, 56}, {KEY_CAPSLOCK, 57}, {KEY_LEFTALT, 58},
        {KEY_LEFTCTRL, 59}, {KEY_RIGHTSHIFT, 60}, {KEY_RIGHTALT, 61}, {KEY_RIGHTCTRL, 62}, {KEY_FN, 63},
        // Keypad.
        {KEY_KPDOT, 65}, {KEY_KPASTERISK, 67}, {KEY_KPPLUS, 69}, {KEY_NUMLOCK, 71}, {KEY_KPSLASH, 75},
        {KEY_KPENTER, 76}, {KEY_KPMINUS, 78}, {KEY_KPEQUAL, 81}, {KEY_KP0, 82}, {KEY_KP1, 83}, {KEY_KP2, 84},
        {KEY_KP3, 85}, {KEY_KP4, 86}, {KEY_KP5, 87}, {KEY_KP6, 88}, {KEY_KP7, 89}, {KEY_KP8, 91},
        {KEY_KP9, 92},
        // Function keys.
        {KEY_F1, 122}, {KEY_F2, 120}, {KEY_F3, 99}, {KEY_F4, 118}, {KEY_F5, 96}, {KEY_F6, 97}, {KEY_F7, 98},
        {KEY_F8, 100}, {KEY_F9, 101}, {KEY_F10, 109}, {KEY_F11, 103}, {KEY_F12, 111}, {KEY_F13, 105},
        {KEY_F14, 107}, {KEY_F15, 113}, {KEY_F16, 106}, {KEY_F17, 64}, {KEY_F18, 79}, {KEY_F19, 80},
        {KEY_F20, 90},
        // Navigation.
        {KEY_INSERT, 114}, {KEY_HELP, 114}, {KEY_HOME, 115}, {KEY_PAGEUP, 116}, {KEY_DELETE, 117},
        {KEY_END, 119}, {KEY_PAGEDOWN, 121}, {KEY_LEFT, 123}, {KEY_RIGHT, 124}, {KEY_DOWN, 125}, {KEY_UP, 126},
    };
    return codes;
}

} // namespace

std::int64_t virtualKeyCode(unsigned evdevCode) {
    const auto& codes = table();
    if (auto it = codes.find(evdevCode); it != codes.end()) return it->second;
    // For example KEY_F21 (191) has no entry and gives 4096 + 191 = 4287. Distinct unmapped keys
    // thus keep distinct codes, all above the table's highest, 126.
    return 0x1000 + static_cast<std::int64_t>(evdevCode);
}

// Left and right keys give the same flag, so a caller that must know whether one of a pair is
// still down has to track key codes, not flags.
std::optional<std::uint64_t> modifierFlag(unsigned evdevCode) {
    switch (evdevCode) {
    case KEY_LEFTSHIFT:
    case KEY_RIGHTSHIFT: return KeyEventFlags::shift;
    case KEY_LEFTCTRL:
    case KEY_RIGHTCTRL: return KeyEventFlags::control;
    case KEY_LEFTALT:
    case KEY_RIGHTALT: return KeyEventFlags::option;
    case KEY_LEFTMETA:
    case KEY_RIGHTMETA: return KeyEventFlags::command;
    case KEY_CAPSLOCK: return KeyEventFlags::capsLock;
    case KEY_FN: return KeyEventFlags::secondaryFn;
    default: return std::nullopt;
    }
}

} // namespace quillotte::platform::LinuxKeyCodes
