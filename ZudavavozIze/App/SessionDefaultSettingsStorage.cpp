/*
 * Looks a setting up in the stored settings first and in a fixed map of defaults second, so a
 * stored value wins.
 */
#include "ZudavavozIze/App/SessionDefaultSettingsStorage.h"

#include "DictationCore/Insertion/InsertionStrategy.h"
#include "DictationCore/Settings/SettingValueConvertible.h"
#include "ZudavavozIze/Settings/AppSettingKeys.h"

namespace quillotte {

SessionDefaultSettingsStorage::Defaults SessionDefaultSettingsStorage::waylandDefaults() {
    return {{std::string(AppSettingKeys::defaultInsertionStrategy.name),
             settingValue(InsertionStrategy::accessibilityWrite)}};
}

std::optional<SettingValue> SessionDefaultSettingsStorage::value(std::string_view key) const {
    if (auto stored = base_->value(key)) return stored;
    // The map's transparent comparator lets find take the string_view without building a
    // std::string.
    if (const auto found = defaults_.find(key); found != defaults_.end()) return found->second;
    return std::nullopt;
}

} // namespace quillotte
