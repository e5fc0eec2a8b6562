#pragma once

#include "Platform/Input/KeyboardAccess.h"
#include "Platform/Session/DesktopSession.h"

namespace quillotte::platform {

// What the desktop session lets a dictation do: how the trigger arrives,
// whether text can be written through accessibility, typed, and pasted
// into another application, and whether the clipboard can be written while
// another application has the focus (the X11 clipboard, the compositor's
// clipboard control; Wayland's ordinary clipboard is taken only from the
// window with the focus). A value; any thread.
struct SessionAbilities {
    DesktopSessionType session = DesktopSessionType::x11;
    TriggerRoute trigger;
    bool accessibility = false;
    bool typing = false;
    bool paste = false;
    bool clipboardControl = false;

    friend bool operator==(const SessionAbilities&, const SessionAbilities&) = default;
};

} // namespace quillotte::platform
