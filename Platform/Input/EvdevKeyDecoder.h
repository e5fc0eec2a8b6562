#pragma once

#include "Platform/Input/KeyStateTracker.h"

#include <cstdint>
#include <set>
#include <vector>

namespace quillotte::platform {

// One record read from an evdev device (struct input_event), with its time
// already on CLOCK_MONOTONIC (the watcher sets the device's clock so).
struct EvdevRecord {
    std::uint16_t type = 0;
    std::uint16_t code = 0;
    std::int32_t value = 0;
    std::int64_t seconds = 0;
    std::int64_t microseconds = 0;
};

// Turns evdev records into key events: EV_KEY values 1, 0 and 2 are press,
// release and auto-repeat; other records are ignored. Every keyboard device
// feeds the same decoder, so modifiers held on two keyboards combine. After
// a SYN_DROPPED the device's state is read again and handed to resynchronise.
class EvdevKeyDecoder {
public:
    std::vector<KeyEvent> decode(const EvdevRecord& record);
    std::vector<KeyEvent> resynchronise(const std::set<unsigned>& heldCodes, MonotonicTime at) {
        return tracker_.resynchronise(heldCodes, at);
    }

private:
    KeyStateTracker tracker_;
};

} // namespace quillotte::platform
