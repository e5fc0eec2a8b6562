/*
 * Adapts the settings interface to the user defaults by adding a prefix to each name on the way in
 * and stripping it when listing. `open` picks the file behind it, from the suite name or the
 * standard one, and values are converted between the two variant types kind by kind. Failed writes
 * end here as log lines, since `setValue` returns nothing.
 */
#include "Platform/Defaults/UserDefaultsSettingsStorage.h"

#include "DictationCore/Settings/SettingsKeyOrder.h"
#include "Platform/Defaults/JsonFileUserDefaults.h"
#include "Platform/Log/Logger.h"
#include "Platform/Paths/Paths.h"

#include <utility>

namespace quillotte::platform {

namespace {

const Logger& log() {
    static const Logger logger("Settings");
    return logger;
}

// A suite is a file beside the standard one: a name that is a path would write outside that folder, and the
// standard file's own name would share it; both are refused.
bool isUsableSuiteName(std::string_view name) {
    // ".json" is appended later, so "work" becomes "work.json", while "defaults" would become the
    // standard file itself.
    if (name.empty() || name == "." || name == ".." || name == "defaults") return false;
    // A NUL would cut the path short when it is handed to the system as a C string.
    if (name.find('/') != std::string_view::npos || name.find('\0') != std::string_view::npos) return false;
    return isValidDefaultsText(name);
}

DefaultsValue toDefaults(const SettingValue& value) {
    // The type of `c.value` selects the kind of default, so no kind is turned into another by way
    // of text.
    return std::visit([](const auto& c) { return DefaultsValue(c.value); }, value.value);
}

SettingValue fromDefaults(const DefaultsValue& value) {
    return std::visit(
        [](const auto& v) -> SettingValue {
            using T = std::decay_t<decltype(v)>;
            // The last branch takes whatever is not matched above, today only strings; a new kind
            // in DefaultsValue needs its own branch before it.
            if constexpr (std::is_same_v<T, bool>)
                return SettingValue::ofBool(v);
            else if constexpr (std::is_same_v<T, std::int64_t>)
                return SettingValue::ofInt(v);
            else if constexpr (std::is_same_v<T, double>)
                return SettingValue::ofDouble(v);
            else
                return SettingValue::ofString(v);
        },
        value);
}

} // namespace

UserDefaultsSettingsStorage::UserDefaultsSettingsStorage(std::shared_ptr<UserDefaults> defaults, std::string prefix)
    : defaults_(std::move(defaults)), prefix_(std::move(prefix)) {}

std::shared_ptr<UserDefaultsSettingsStorage> UserDefaultsSettingsStorage::open(std::optional<std::string_view> suiteName,
                                                                             std::string prefix) {
    std::shared_ptr<UserDefaults> defaults;
    if (suiteName && isUsableSuiteName(*suiteName)) {
        defaults = JsonFileUserDefaults::open(Paths::current().config() / (std::string(*suiteName) + ".json"));
    } else {
        // Logged: otherwise the settings would go to the standard file and nothing would say the suite was refused.
        if (suiteName) log().error("the settings suite %{public}s cannot be opened, using the standard defaults",
                                   std::string(*suiteName));
        defaults = JsonFileUserDefaults::standard();
    }
    return std::make_shared<UserDefaultsSettingsStorage>(std::move(defaults), std::move(prefix));
}

std::optional<SettingValue> UserDefaultsSettingsStorage::value(std::string_view key) const {
    // With the prefix "dictation.", the key "sound.enabled" reads "dictation.sound.enabled".
    const auto stored = defaults_->value(prefix_ + std::string(key));
    if (!stored) return std::nullopt;
    return fromDefaults(*stored);
}

void UserDefaultsSettingsStorage::setValue(const std::optional<SettingValue>& value, std::string_view key) {
    const std::string fullName = prefix_ + std::string(key);
    // No value means remove the key, so a later read finds nothing stored.
    const auto result = value ? defaults_->setValue(fullName, toDefaults(*value)) : defaults_->removeValue(fullName);
    // The file can refuse a write; a setting lost without a word would look saved.
    if (!result)
        log().error("could not store the setting %{public}s, code %{public}ld", fullName, errorCode(result.error()));
}

std::vector<std::string> UserDefaultsSettingsStorage::allKeys() const {
    std::vector<std::string> names;
    // Names outside the prefix belong to others in the same file and are skipped.
    for (const auto& name : defaults_->allKeys())
        if (name.starts_with(prefix_)) names.push_back(name.substr(prefix_.size()));
    // The order comes from this shared sort, not from the order the defaults happen to list.
    sortSettingsKeys(names);
    return names;
}

SettingsStore userDefaultsSettingsStore(std::optional<std::string_view> suiteName) {
    // Suite files use the same application prefix as the standard file.
    return SettingsStore(UserDefaultsSettingsStorage::open(suiteName, std::string(UserDefaultsSettingsStorage::applicationPrefix)));
}

} // namespace quillotte::platform
