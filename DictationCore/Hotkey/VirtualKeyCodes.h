#pragma once

#include <cstdint>

namespace quillotte {

// The application's canonical virtual key codes (the keyboard layer maps the
// desktop's own codes to these). Only the codes the trigger logic names.
namespace VirtualKeyCodes {

inline constexpr std::int64_t escape = 53;
inline constexpr std::int64_t rightCommand = 54;
inline constexpr std::int64_t command = 55;
inline constexpr std::int64_t shift = 56;
inline constexpr std::int64_t capsLock = 57;
inline constexpr std::int64_t option = 58;
inline constexpr std::int64_t control = 59;
inline constexpr std::int64_t rightShift = 60;
inline constexpr std::int64_t rightOption = 61;
inline constexpr std::int64_t rightControl = 62;
inline constexpr std::int64_t function = 63;
inline constexpr std::int64_t leftArrow = 123;
inline constexpr std::int64_t rightArrow = 124;
inline constexpr std::int64_t downArrow = 125;
inline constexpr std::int64_t upArrow = 126;

} // namespace VirtualKeyCodes
} // namespace quillotte
