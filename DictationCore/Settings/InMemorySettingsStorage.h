#pragma once

#include "DictationCore/Settings/SettingsStorage.h"

#include <map>
#include <mutex>
#include <string>

namespace quillotte {

// Settings kept in memory, for tests and previews. Safe to use from any
// thread: every operation holds the lock for its whole duration.
class InMemorySettingsStorage final : public SettingsStorage {
public:
    using Values = std::map<std::string, SettingValue, std::less<>>;

    explicit InMemorySettingsStorage(Values values = {});

    std::optional<SettingValue> value(std::string_view key) const override;
    void setValue(const std::optional<SettingValue>& value, std::string_view key) override;
    std::vector<std::string> allKeys() const override;

    void removeAll();

private:
    mutable std::mutex lock_;
    Values values_;
};

} // namespace quillotte
