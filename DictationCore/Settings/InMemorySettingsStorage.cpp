/*
 * Keeps settings in a map behind one mutex and hands out copies, so a caller never holds a
 * reference into the map after the lock is released.
 */
#include "DictationCore/Settings/InMemorySettingsStorage.h"

#include "DictationCore/Settings/SettingsKeyOrder.h"

#include <utility>

namespace quillotte {

InMemorySettingsStorage::InMemorySettingsStorage(Values values) : values_(std::move(values)) {}

std::optional<SettingValue> InMemorySettingsStorage::value(std::string_view key) const {
    std::lock_guard guard(lock_);
    // The map's std::less<> comparator lets find take the string_view directly, without building a
    // std::string.
    const auto found = values_.find(key);
    if (found == values_.end()) return std::nullopt;
    return found->second;
}

void InMemorySettingsStorage::setValue(const std::optional<SettingValue>& value, std::string_view key) {
    std::lock_guard guard(lock_);
    if (value) {
        values_.insert_or_assign(std::string(key), *value);
    } else if (const auto found = values_.find(key); found != values_.end()) {
        values_.erase(found);
    }
}

std::vector<std::string> InMemorySettingsStorage::allKeys() const {
    std::lock_guard guard(lock_);
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    for (const auto& [name, _] : values_) keys.push_back(name);
    // The map iterates in plain string order, which may differ from the canonical order that
    // backends report.
    sortSettingsKeys(keys);
    return keys;
}

void InMemorySettingsStorage::removeAll() {
    std::lock_guard guard(lock_);
    values_.clear();
}

} // namespace quillotte
