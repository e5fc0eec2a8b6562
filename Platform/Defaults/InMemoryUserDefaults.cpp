/*
 * Keeps the values in a sorted map behind one mutex and applies the UTF-8 check before storing.
 * The failure switch is an atomic read outside the lock, and it is tested before the map is
 * touched, so a refused change leaves the map as it was.
 */
#include "Platform/Defaults/InMemoryUserDefaults.h"

namespace quillotte::platform {

InMemoryUserDefaults::InMemoryUserDefaults(std::map<std::string, DefaultsValue, std::less<>> values)
    : values_(std::move(values)) {}

std::optional<DefaultsValue> InMemoryUserDefaults::value(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

tl::expected<void, DefaultsError> InMemoryUserDefaults::setValue(std::string_view key, DefaultsValue value) {
    // Points into `value`, so the text must be checked before the value is moved into the map.
    const auto* text = std::get_if<std::string>(&value);
    if (!isValidDefaultsText(key) || (text && !isValidDefaultsText(*text)))
        return tl::unexpected(DefaultsError::invalidText);
    if (failsWrites_) return tl::unexpected(DefaultsError::writeFailed);
    std::lock_guard lock(mutex_);
    values_.insert_or_assign(std::string(key), std::move(value));
    return {};
}

// While writes fail, removing an absent key fails too.
tl::expected<void, DefaultsError> InMemoryUserDefaults::removeValue(std::string_view key) {
    if (failsWrites_) return tl::unexpected(DefaultsError::writeFailed);
    std::lock_guard lock(mutex_);
    if (const auto it = values_.find(key); it != values_.end()) values_.erase(it);
    return {};
}

std::vector<std::string> InMemoryUserDefaults::allKeys() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    for (const auto& [key, value] : values_) keys.push_back(key);
    return keys;
}

// Does not consult `failsWrites_`: the map is emptied even while writes are set to fail.
void InMemoryUserDefaults::removeAll() {
    std::lock_guard lock(mutex_);
    values_.clear();
}

} // namespace quillotte::platform
