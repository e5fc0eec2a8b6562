#pragma once

#include <cstdint>

namespace quillotte {

// Modifier bits of a key event's flags, as the trigger descriptors test them.
// The keyboard layer sets them from the modifier keys it sees held.
namespace KeyEventFlags {

inline constexpr std::uint64_t capsLock = 0x10000;
inline constexpr std::uint64_t shift = 0x20000;
inline constexpr std::uint64_t control = 0x40000;
inline constexpr std::uint64_t option = 0x80000;
inline constexpr std::uint64_t command = 0x100000;
inline constexpr std::uint64_t secondaryFn = 0x800000;

} // namespace KeyEventFlags
} // namespace quillotte
