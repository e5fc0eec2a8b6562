#pragma once

#include "DictationCore/Session/HotkeyConfiguration.h"
#include "DictationCore/Session/HotkeyEvent.h"
#include "DictationCore/Session/HotkeyState.h"
#include "DictationCore/Session/HotkeyTransition.h"

namespace quillotte {

// The trigger key state machine: decides from time-stamped key edges whether
// the trigger is held long enough to dictate, released, tapped or abandoned.
// Owns no timer and reads no clock. It never produces `locked`: the owner's
// tap-to-lock handling sets that state, and the tap-to-lock mode and the
// double-tap window are read there, not here.
namespace HotkeyReducer {

// Total and pure: an event a state does not handle leaves it unchanged with
// no actions. Windows compare the exact elapsed time by strict less-than; the
// armed hold deadline drops a sub-nanosecond part of the threshold.
HotkeyTransition reduce(const HotkeyState& state, const HotkeyEvent& event, const HotkeyConfiguration& configuration);

} // namespace HotkeyReducer
} // namespace quillotte
