#pragma once

#include "DictationCore/Concurrency/MonotonicTime.h"
#include "DictationCore/Support/Enumeration.h"

#include <array>
#include <cstdint>

namespace quillotte::platform {

enum class KeyEventType {
    keyDown,
    keyUp,
    // A modifier key went down or up; `flags` holds the modifiers held after it.
    flagsChanged,
    // The system stopped the watch (too slow, or at the user's request); a
    // watcher reports it so that its owner enables the watch again.
    tapDisabledByTimeout,
    tapDisabledByUserInput,
};

// One keyboard event as the watchers report it: the application's canonical
// virtual key code, the modifier flags (KeyEventFlags) held at that moment,
// and the event's own time on the uptime clock.
struct KeyEvent {
    KeyEventType type = KeyEventType::keyDown;
    std::int64_t keyCode = 0;
    std::uint64_t flags = 0;
    MonotonicTime timestamp;

    friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

} // namespace quillotte::platform

template <>
struct quillotte::EnumTable<quillotte::platform::KeyEventType> {
    using T = quillotte::platform::KeyEventType;
    static constexpr std::array entries{EnumEntry{T::keyDown, "keyDown"}, EnumEntry{T::keyUp, "keyUp"},
                                        EnumEntry{T::flagsChanged, "flagsChanged"},
                                        EnumEntry{T::tapDisabledByTimeout, "tapDisabledByTimeout"},
                                        EnumEntry{T::tapDisabledByUserInput, "tapDisabledByUserInput"}};
};
