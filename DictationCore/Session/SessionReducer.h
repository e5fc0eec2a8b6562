#pragma once

#include "DictationCore/Session/SessionEvent.h"
#include "DictationCore/Session/SessionState.h"
#include "DictationCore/Session/SessionTransition.h"

namespace quillotte {

// The state machine of one dictation, from the trigger's press to the text in
// the target field. Every decision about the next step, what is shown, when
// history is written and what follows an error lives here; the owner does the
// work.
namespace SessionReducer {

// Total and pure. A pair the machine does not handle leaves the state as it is
// with no effects, so late results of an abandoned stage change nothing.
// Payload texts travel unchanged from the event to the state and effects.
SessionTransition reduce(const SessionState& state, const SessionEvent& event);

} // namespace SessionReducer
} // namespace quillotte
