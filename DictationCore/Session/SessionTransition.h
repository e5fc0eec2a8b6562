#pragma once

#include "DictationCore/Session/SessionEffect.h"
#include "DictationCore/Session/SessionState.h"

#include <vector>

namespace quillotte {

// One step of the session state machine: the owner stores `state`, then runs
// `effects` in order.
struct SessionTransition {
    SessionState state;
    std::vector<SessionEffect> effects;

    friend bool operator==(const SessionTransition&, const SessionTransition&) = default;
};

} // namespace quillotte
