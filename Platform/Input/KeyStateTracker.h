#pragma once

#include "Platform/Input/KeyEvent.h"

#include <cstdint>
#include <optional>
#include <set>
#include <vector>

namespace quillotte::platform {

// Linux reports presses and releases of single keys, not modifier changes.
// This tracks which modifier keys are held (per key code, so releasing right
// Alt while left Alt is held keeps the Option flag) and turns each press or
// release into the event the watchers report: a modifier's press or release
// becomes flagsChanged with the flags held after it, any other key a keyDown
// (auto-repeats included) or keyUp with the flags held. Caps Lock counts
// while it is held down, not while it is locked. Used on one thread.
class KeyStateTracker {
public:
    enum class Transition { press, release, repeat };

    KeyEvent handle(unsigned evdevCode, Transition transition, MonotonicTime at);

    // After a gap in the event flow (a lost connection, a resynchronised
    // device): takes `heldCodes` as the keys held now and reports a
    // flagsChanged for each modifier whose state changed meanwhile, releases
    // first.
    std::vector<KeyEvent> resynchronise(const std::set<unsigned>& heldCodes, MonotonicTime at);

    std::uint64_t flags() const;

private:
    std::set<unsigned> heldModifiers_;
};

} // namespace quillotte::platform
