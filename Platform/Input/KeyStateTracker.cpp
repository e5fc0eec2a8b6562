/*
 * Keeps one set of the modifier key codes held down and derives each event's flags from it.
 * resynchronise replays missed changes through handle, so both paths update the set alike.
 */
#include "Platform/Input/KeyStateTracker.h"

#include "Platform/Input/LinuxKeyCodes.h"

namespace quillotte::platform {

std::uint64_t KeyStateTracker::flags() const {
    std::uint64_t flags = 0;
    // The dereference relies on handle inserting only codes that have a modifier flag.
    for (unsigned code : heldModifiers_) flags |= *LinuxKeyCodes::modifierFlag(code);
    return flags;
}

KeyEvent KeyStateTracker::handle(unsigned evdevCode, Transition transition, MonotonicTime at) {
    const std::int64_t keyCode = LinuxKeyCodes::virtualKeyCode(evdevCode);
    if (LinuxKeyCodes::modifierFlag(evdevCode)) {
        if (transition == Transition::release) heldModifiers_.erase(evdevCode);
        else heldModifiers_.insert(evdevCode);
        return KeyEvent{KeyEventType::flagsChanged, keyCode, flags(), at};
    }
    const KeyEventType type = transition == Transition::release ? KeyEventType::keyUp : KeyEventType::keyDown;
    return KeyEvent{type, keyCode, flags(), at};
}

std::vector<KeyEvent> KeyStateTracker::resynchronise(const std::set<unsigned>& heldCodes, MonotonicTime at) {
    std::vector<KeyEvent> events;
    // A copy, because handle erases from heldModifiers_ while the loop runs; it also tells the
    // second loop which modifiers were already down.
    const std::set<unsigned> before = heldModifiers_;
    for (unsigned code : before) {
        if (!heldCodes.contains(code)) events.push_back(handle(code, Transition::release, at));
    }
    for (unsigned code : heldCodes) {
        if (LinuxKeyCodes::modifierFlag(code) && !before.contains(code))
            events.push_back(handle(code, Transition::press, at));
    }
    return events;
}

} // namespace quillotte::platform
