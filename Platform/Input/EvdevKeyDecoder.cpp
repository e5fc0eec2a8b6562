#include "Platform/Input/EvdevKeyDecoder.h"

#include <linux/input-event-codes.h>

namespace quillotte::platform {

std::vector<KeyEvent> EvdevKeyDecoder::decode(const EvdevRecord& record) {
    if (record.type != EV_KEY) return {};
    // Buttons (mouse, joystick) share EV_KEY; only keyboard keys count.
    if (record.code >= BTN_MISC && record.code < KEY_OK) return {};
    using T = KeyStateTracker::Transition;
    T transition;
    switch (record.value) {
    case 0: transition = T::release; break;
    case 1: transition = T::press; break;
    case 2: transition = T::repeat; break;
    default: return {};
    }
    const MonotonicTime at{record.seconds * 1'000'000'000 + record.microseconds * 1'000};
    return {tracker_.handle(record.code, transition, at)};
}

} // namespace quillotte::platform
