/*
 * Builds the help page's state for a settings link from the title and text DesktopSystemSettings
 * gives.
 */
#include "ZudavavozIze/Onboarding/SetupHelp.h"

#include "ZudavavozIze/Presentation/DesktopSystemSettings.h"

namespace quillotte {

namespace SetupHelp {

SetupHelpPageState stateFor(SystemSettingsLink link) {
    return {DesktopSystemSettings::helpTitle(link), DesktopSystemSettings::helpText(link)};
}

} // namespace SetupHelp

} // namespace quillotte
