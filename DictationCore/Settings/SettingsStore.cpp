#include "DictationCore/Settings/SettingsStore.h"

namespace quillotte {

bool SettingsStore::hasCloudEngine() const {
    const auto stored = storage_->value("engine.cloud");
    if (!stored) return false;
    const auto* text = stored->getIf<SettingValue::String>();
    return text != nullptr && !text->value.empty();
}

std::int64_t SettingsStore::integerSetting(std::string_view name, std::int64_t defaultValue) const {
    if (const auto stored = storage_->value(name))
        if (const auto converted = fromSettingValue<std::int64_t>(*stored)) return *converted;
    return defaultValue;
}

} // namespace quillotte
