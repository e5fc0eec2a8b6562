#pragma once

#include "DictationCore/Hotkey/TriggerDescriptor.h"

#include <cstdint>
#include <string>

namespace quillotte::platform {

// A chord of keys as the desktop's global shortcuts portal is asked for it
// (the dictation trigger, "dictate", or the edit chord, "edit-by-voice"): one
// shortcut whose hold is reported as a hold of `keyCode` with `flags` held,
// and the keys the desktop is asked to bind to it first, written as the
// portal's shortcut texts are ("CTRL+Alt_L": modifiers in capitals, then an
// xkb key name). The desktop decides: it may offer the user other keys, or
// keep the ones it bound before. Pure; any thread.
struct PortalShortcut {
    static constexpr const char* triggerId = "dictate";
    static constexpr const char* editChordId = "edit-by-voice";

    std::string id = triggerId;
    std::string description;
    // Empty where no shortcut text names the trigger (the fn key).
    std::string preferredTrigger;
    std::int64_t keyCode = 0;
    std::uint64_t flags = 0;
    // What the portal cannot bind of the trigger, in words for the user;
    // empty where it binds the trigger as it is.
    std::string limitation;

    // The dictation trigger's shortcut.
    static PortalShortcut of(const TriggerDescriptor& trigger);
    // Edit by voice's: a hold of the chord is a hold of all its modifiers.
    static PortalShortcut editChord(const TriggerDescriptor& chord);

    friend bool operator==(const PortalShortcut&, const PortalShortcut&) = default;
};

} // namespace quillotte::platform
