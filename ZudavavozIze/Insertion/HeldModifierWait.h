#pragma once

#include "DictationCore/Concurrency/ContinuousClock.h"
#include "DictationCore/Concurrency/Task.h"
#include "DictationCore/Support/Duration.h"
#include "Platform/Input/KeyPoster.h"

#include <cstdint>

namespace quillotte {

// A key posted while the user still holds a modifier is read together with
// it (a chord trigger let go one key at a time, Shift held out of habit).
// Waits until no modifier outside `allowed` (HeldModifiers bits) is held, at
// most `limit`, looking every few milliseconds; true when they came up. A
// cancelled caller stops waiting and gets false. Runs where it is awaited.
Task<bool> waitUntilModifiersAreUp(platform::KeyPoster& keys, std::uint32_t allowed, ContinuousClock& clock,
                                   Duration limit);

// How long the inserters wait for held modifiers before they give up.
inline constexpr Duration heldModifierLimit = milliseconds(500);

} // namespace quillotte
