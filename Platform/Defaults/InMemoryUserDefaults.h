#pragma once

#include "Platform/Defaults/UserDefaults.h"

#include <atomic>
#include <map>
#include <mutex>

namespace quillotte::platform {

// The user-defaults fake for tests: a locked map. `setFailsWrites(true)`
// makes every change fail with `writeFailed`, as a full disk would.
class InMemoryUserDefaults : public UserDefaults {
public:
    InMemoryUserDefaults() = default;
    explicit InMemoryUserDefaults(std::map<std::string, DefaultsValue, std::less<>> values);

    std::optional<DefaultsValue> value(std::string_view key) const override;
    [[nodiscard]] tl::expected<void, DefaultsError> setValue(std::string_view key, DefaultsValue value) override;
    [[nodiscard]] tl::expected<void, DefaultsError> removeValue(std::string_view key) override;
    std::vector<std::string> allKeys() const override;

    void setFailsWrites(bool fails) { failsWrites_ = fails; }
    void removeAll();

private:
    mutable std::mutex mutex_;
    std::map<std::string, DefaultsValue, std::less<>> values_;
    std::atomic<bool> failsWrites_{false};
};

} // namespace quillotte::platform
