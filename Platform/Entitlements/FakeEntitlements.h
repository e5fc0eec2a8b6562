#pragma once

#include "Platform/Entitlements/Entitlements.h"

#include <atomic>
#include <map>
#include <mutex>
#include <string>

namespace quillotte::platform {

// Entitlements set by a test, counting how often they are read.
class FakeEntitlements final : public Entitlements {
public:
    void set(std::string key, EntitlementValue value) {
        std::lock_guard lock(mutex_);
        values_[std::move(key)] = std::move(value);
    }
    std::optional<EntitlementValue> value(std::string_view key) const override {
        ++reads_;
        std::lock_guard lock(mutex_);
        const auto found = values_.find(key);
        if (found == values_.end()) return std::nullopt;
        return found->second;
    }
    int reads() const { return reads_; }

private:
    mutable std::mutex mutex_;
    std::map<std::string, EntitlementValue, std::less<>> values_;
    mutable std::atomic<int> reads_{0};
};

} // namespace quillotte::platform
