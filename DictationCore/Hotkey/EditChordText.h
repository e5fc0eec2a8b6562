#pragma once

#include "DictationCore/Hotkey/TriggerDescriptor.h"

#include <optional>
#include <string>
#include <string_view>

namespace quillotte {

// The edit chord as stored text ("fn+shift"): key names joined by "+".
// Pure; any thread.
namespace EditChordText {

// The five modifier flags a chord may use.
inline constexpr std::uint64_t chordMask = 0x9E0000;

// None unless the text names at least two keys, all of them modifiers
// (fn/globe, shift, control/ctrl, option/alt, command/cmd), case and spaces
// around each name aside.
std::optional<TriggerDescriptor> parseModifierChord(std::string_view text);
// "fn+shift".
const TriggerDescriptor& defaultEditChord();
// As a person reads it: "fn and shift", "control, alt and super".
std::string chordSpokenText(std::string_view text);

} // namespace EditChordText
} // namespace quillotte
