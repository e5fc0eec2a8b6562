#pragma once

#include "DictationCore/Settings/SettingValueConvertible.h"

#include <string>
#include <utility>

namespace quillotte {

// A named setting with a typed default. The name is what the backend sees,
// without any prefix ("trigger.holdThresholdMilliseconds").
template <SettingValueConvertibleType T>
struct SettingKey {
    using Value = T;

    SettingKey(std::string name, T defaultValue) : name(std::move(name)), defaultValue(std::move(defaultValue)) {}

    std::string name;
    T defaultValue;
};

} // namespace quillotte
