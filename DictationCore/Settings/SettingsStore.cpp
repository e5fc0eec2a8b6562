/*
 * Reads and writes a few settings straight through the storage backend, by literal name, and falls
 * back to defaults when a value is missing or of an unsuitable kind.
 */
#include "DictationCore/Settings/SettingsStore.h"

#include <algorithm>

namespace quillotte {

bool SettingsStore::hasCloudEngine() const {
    const auto stored = storage_->value("engine.cloud");
    if (!stored) return false;
    const auto* text = stored->getIf<SettingValue::String>();
    return text != nullptr && !text->value.empty();
}

std::int64_t SettingsStore::integerSetting(std::string_view name, std::int64_t defaultValue) const {
    // A stored 5.9 gives 5, while the string "5" does not convert and gives the default.
    if (const auto stored = storage_->value(name))
        if (const auto converted = fromSettingValue<std::int64_t>(*stored)) return *converted;
    return defaultValue;
}

DailyGoal SettingsStore::dailyGoal() const {
    const auto kind = storage_->value("insights.goalKind");
    const bool words = kind && kind->stringValue() == "words";
    // Raises the target to at least 1: a stored -3 becomes 1.
    const std::int64_t target = std::max<std::int64_t>(integerSetting("insights.goalTarget", 1), 1);
    // A missing or unrecognized kind counts as dictations.
    return words ? DailyGoal::words(target) : DailyGoal::dictations(target);
}

void SettingsStore::setDailyGoal(const DailyGoal& goal) const {
    const bool words = goal.is<DailyGoal::Words>();
    storage_->setValue(SettingValue::ofString(words ? "words" : "dictations"), "insights.goalKind");
    storage_->setValue(SettingValue::ofInt(goal.target()), "insights.goalTarget");
}

} // namespace quillotte
