#pragma once

#include "DictationUI/Onboarding/SetupHelpPageState.h"
#include "ZudavavozIze/Presentation/SystemSettingsLink.h"

namespace quillotte {

// Our settings help page for a link the desktop has no settings page for.
namespace SetupHelp {

SetupHelpPageState stateFor(SystemSettingsLink link);

} // namespace SetupHelp

} // namespace quillotte
