#pragma once

#include "DictationCore/Hotkey/TriggerDescriptor.h"

#include <string>
#include <string_view>

namespace quillotte {

// The names a user reads for the trigger and for chords. Stored and logged
// forms keep their own words ("right option", "control+option"); every text a
// person reads goes through here, so it names the keys a Linux keyboard has
// printed on it: Alt, AltGr, Ctrl, Super, Shift. Pure; any thread.
namespace TriggerKeyName {

// One key word of a stored name: "option" and "alt" -> "Alt", "control" and
// "ctrl" -> "Ctrl", "command" and "cmd" -> "Super", "right option" -> "right
// Alt", "altgr" -> "AltGr"; fn stays "fn". Any other word is returned as is.
std::string keyName(std::string_view word);
// A "+"-joined chord as a person reads it: "control+option" -> "Ctrl+Alt".
std::string chordName(std::string_view chordText);
// The trigger as a person reads it: "right Alt", "fn", "Ctrl+Alt".
std::string of(const TriggerDescriptor& trigger);

} // namespace TriggerKeyName
} // namespace quillotte
