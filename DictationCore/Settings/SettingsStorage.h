#pragma once

#include "DictationCore/Settings/SettingValue.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillotte {

// A key-value backend for settings: stored forms under plain names. Names are
// given without any prefix; a backend that needs one adds its own.
class SettingsStorage {
public:
    virtual ~SettingsStorage() = default;

    // The value stored under the name, or none.
    virtual std::optional<SettingValue> value(std::string_view key) const = 0;
    // Stores the value under the name; none removes the name.
    virtual void setValue(const std::optional<SettingValue>& value, std::string_view key) = 0;
    // Every name that holds a value, in ascending order.
    virtual std::vector<std::string> allKeys() const = 0;
};

} // namespace quillotte
