#include "ZudavavozIze/SettingsWindow/NeverTypeInto.h"

#include "ZudavavozIze/Settings/AppSettings.h"

namespace quillotte::NeverTypeInto {

bool isOn(const AppSettings& settings, std::string_view bundleIdentifier) {
    if (settings.isDenyListed(bundleIdentifier)) return true;
    const auto table = AppSettings::insertionOverrideTable(settings.insertionOverrides.get());
    const auto found = table.find(std::string(bundleIdentifier));
    return found != table.end() && found->second == InsertionStrategy::copyOnly;
}

bool isOn(const AppSettings& settings, const std::vector<std::string>& bundleIdentifiers) {
    for (const std::string& id : bundleIdentifiers)
        if (!isOn(settings, id)) return false;
    return !bundleIdentifiers.empty();
}

} // namespace quillotte::NeverTypeInto
