#pragma once

#include "DictationCore/Settings/SettingsStorage.h"

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace quillotte {

// Settings read through to the user's own and changed only in memory: a run
// of the application that must not change what the user chose (dictating a
// recording with another engine) sees the user's settings but writes none.
class OverlaySettingsStorage final : public SettingsStorage {
public:
    explicit OverlaySettingsStorage(std::shared_ptr<SettingsStorage> base) : base_(std::move(base)) {}

    std::optional<SettingValue> value(std::string_view key) const override;
    void setValue(const std::optional<SettingValue>& value, std::string_view key) override;
    std::vector<std::string> allKeys() const override;

private:
    std::shared_ptr<SettingsStorage> base_;
    mutable std::mutex mutex_;
    // None: removed in memory.
    std::map<std::string, std::optional<SettingValue>, std::less<>> changed_;
};

} // namespace quillotte
