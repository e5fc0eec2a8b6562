/*
 * Answers from live checks of the three grants and keeps no result of its own. A post request
 * stops at the first missing prerequisite, so without Input Monitoring or Accessibility the key
 * poster is not asked.
 */
#include "ZudavavozIze/App/PermissionProbe.h"

namespace quillotte {

void PermissionProbe::promptForAccessibility() const {
    log_.notice("accessibility is off: switch on the assistive technologies in the desktop's accessibility settings "
                "(on GNOME: gsettings set org.gnome.desktop.interface toolkit-accessibility true)");
}

bool PermissionProbe::requestPostEvents() const {
    if (!hasInputMonitoring() || !isAccessibilityTrusted()) return false;
    if (hasPostEventAccess()) return true;
    const bool request = false;
    const bool after = hasPostEventAccess();
    log_.notice("post events asked: request=%{bool,public}d after=%{bool,public}d", request, after);
    return after;
}

} // namespace quillotte
