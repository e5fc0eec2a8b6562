#pragma once

#include "DictationCore/Settings/SettingsStorage.h"
#include "DictationCore/Settings/SettingsStore.h"
#include "Platform/Defaults/UserDefaults.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quillotte::platform {

// The settings backend over the user defaults: every name is stored under
// `prefix` followed by the name, each kind as its own kind of default. Adds
// no locking of its own; the user defaults are safe from any thread.
//
// A change the defaults refuse (a full disk, a file that cannot be read, text
// that is not UTF-8) is logged in the category "Settings" and leaves the
// stored values as they were; the caller is not told, as with every settings
// write.
class UserDefaultsSettingsStorage final : public SettingsStorage {
public:
    static constexpr std::string_view applicationPrefix = "dictation.";

    UserDefaultsSettingsStorage(std::shared_ptr<UserDefaults> defaults, std::string prefix);

    // The standard defaults without a suite name; with one, the suite's own
    // file "<suite>.json" beside the standard file. A suite name that cannot
    // name a file there (empty, a path, "." or "..", or the standard file's
    // own name) falls back to the standard defaults.
    static std::shared_ptr<UserDefaultsSettingsStorage> open(std::optional<std::string_view> suiteName,
                                                             std::string prefix);

    std::optional<SettingValue> value(std::string_view key) const override;
    void setValue(const std::optional<SettingValue>& value, std::string_view key) override;
    // The names under the prefix, without it, in ascending order.
    std::vector<std::string> allKeys() const override;

    const std::shared_ptr<UserDefaults>& defaults() const { return defaults_; }
    const std::string& prefix() const { return prefix_; }

private:
    std::shared_ptr<UserDefaults> defaults_;
    std::string prefix_;
};

// A settings store over the user defaults with the application's prefix. A free function here, not a
// constructor of SettingsStore, because the user defaults' stand-in lives in Platform, which Core may not include.
SettingsStore userDefaultsSettingsStore(std::optional<std::string_view> suiteName = std::nullopt);

} // namespace quillotte::platform
