/*
 * Lays changes held in memory over a base store that is only read. A removal is kept as an entry
 * without a value, so it hides the base's value instead of letting the lookup fall through.
 */
#include "ZudavavozIze/App/OverlaySettingsStorage.h"

#include <set>

namespace quillotte {

std::optional<SettingValue> OverlaySettingsStorage::value(std::string_view key) const {
    {
        std::lock_guard lock(mutex_);
        if (auto found = changed_.find(key); found != changed_.end()) return found->second;
    }
    return base_->value(key);
}

void OverlaySettingsStorage::setValue(const std::optional<SettingValue>& value, std::string_view key) {
    std::lock_guard lock(mutex_);
    changed_.insert_or_assign(std::string(key), value);
}

std::vector<std::string> OverlaySettingsStorage::allKeys() const {
    std::set<std::string> keys;
    for (std::string& key : base_->allKeys()) keys.insert(std::move(key));
    std::lock_guard lock(mutex_);
    // With a and b in the base, b removed and c set in memory, the result is a and c, sorted and
    // without duplicates.
    for (const auto& [key, value] : changed_) {
        if (value)
            keys.insert(key);
        else
            keys.erase(key);
    }
    return {keys.begin(), keys.end()};
}

} // namespace quillotte
