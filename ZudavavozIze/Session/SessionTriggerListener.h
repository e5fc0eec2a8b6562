#pragma once

#include "DictationCore/Session/HotkeyEvent.h"
#include "ZudavavozIze/Session/SessionStageHost.h"

namespace quillotte {

// What the trigger reports to the coordinator beyond the session events it
// applies.
class SessionTriggerListener : public virtual SessionStageHost {
public:
    // An event of the key monitor or of the trigger's own timers, taken as
    // any other key event.
    virtual void hotkeyEventArrived(const HotkeyEvent& event) = 0;
    // The trigger went down: the microphone may warm up.
    virtual void holdArmed() = 0;
    // A press ended before it became a session: the warm-up winds down.
    virtual void holdAbandoned() = 0;
};

} // namespace quillotte
