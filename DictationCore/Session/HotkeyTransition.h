#pragma once

#include "DictationCore/Session/HotkeyAction.h"
#include "DictationCore/Session/HotkeyState.h"

#include <vector>

namespace quillotte {

// One step of the trigger state machine: the owner stores `state`, then runs
// `actions` in order.
struct HotkeyTransition {
    HotkeyState state;
    std::vector<HotkeyAction> actions;

    friend bool operator==(const HotkeyTransition&, const HotkeyTransition&) = default;
};

} // namespace quillotte
