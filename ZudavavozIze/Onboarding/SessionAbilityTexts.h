#pragma once

#include "Platform/Permissions/SessionAbilities.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillotte {

// The words for what a session offers (platform::SessionAbilities), in terms
// a user of that desktop knows: the desktop's keyboard shortcuts settings,
// the compositor and the input group on Wayland, the X server on X11.
// `triggerName` is the trigger as a person reads it ("right Alt"). Pure.
namespace SessionAbilityTexts {

using platform::SessionAbilities;

// One sentence each for the trigger, writing, typing and pasting, and one
// for the edit chord after the trigger's where the desktop binds it too.
std::vector<std::string> lines(const SessionAbilities& abilities, std::string_view triggerName);
// The set-up step that lets the trigger be seen; none where the step's own
// texts hold (X11).
std::optional<std::string> triggerStepTitle(const SessionAbilities& abilities, std::string_view triggerName);
std::optional<std::string> triggerStepDetail(const SessionAbilities& abilities, std::string_view triggerName);

} // namespace SessionAbilityTexts
} // namespace quillotte
