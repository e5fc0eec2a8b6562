/*
 * Reads the switch state from the settings' deny list; the list form asks the single form about
 * one identifier at a time and stops at the first that is off.
 */
#include "ZudavavozIze/SettingsWindow/NeverTypeInto.h"

#include "ZudavavozIze/Settings/AppSettings.h"

namespace quillotte::NeverTypeInto {

bool isOn(const AppSettings& settings, std::string_view bundleIdentifier) {
    return settings.isDenyListed(bundleIdentifier);
}

bool isOn(const AppSettings& settings, const std::vector<std::string>& bundleIdentifiers) {
    for (const std::string& id : bundleIdentifiers)
        if (!isOn(settings, id)) return false;
    // An empty list passes the loop untouched and must read off, not on.
    return !bundleIdentifiers.empty();
}

} // namespace quillotte::NeverTypeInto
