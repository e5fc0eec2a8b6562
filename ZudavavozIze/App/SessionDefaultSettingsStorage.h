#pragma once

#include "DictationCore/Settings/SettingsStorage.h"

#include <map>
#include <memory>
#include <string>

namespace quillotte {

// The user's settings with defaults of the desktop session under them: a
// name the user never set reads as the session's default, everything else
// reads and writes through. On a Wayland session, where the compositor may
// offer no way to post keys, text goes through accessibility first unless
// the user chose otherwise. The defaults are not stored and not listed.
class SessionDefaultSettingsStorage final : public SettingsStorage {
public:
    using Defaults = std::map<std::string, SettingValue, std::less<>>;

    SessionDefaultSettingsStorage(std::shared_ptr<SettingsStorage> base, Defaults defaults)
        : base_(std::move(base)), defaults_(std::move(defaults)) {}

    // The defaults of a Wayland session.
    static Defaults waylandDefaults();

    std::optional<SettingValue> value(std::string_view key) const override;
    void setValue(const std::optional<SettingValue>& value, std::string_view key) override {
        base_->setValue(value, key);
    }
    std::vector<std::string> allKeys() const override { return base_->allKeys(); }

private:
    std::shared_ptr<SettingsStorage> base_;
    Defaults defaults_;
};

} // namespace quillotte
