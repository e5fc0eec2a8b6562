#pragma once

#include "Platform/Input/KeyboardAccess.h"
#include "Platform/Session/DesktopSession.h"

namespace quillotte::platform {

// What the desktop session lets a dictation do: how the trigger arrives,
// whether text can be written through accessibility, typed, and pasted
// into another application. A value; any thread.
struct SessionAbilities {
    DesktopSessionType session = DesktopSessionType::x11;
    TriggerRoute trigger;
    bool accessibility = false;
    bool typing = false;
    bool paste = false;

    friend bool operator==(const SessionAbilities&, const SessionAbilities&) = default;
};

} // namespace quillotte::platform
