#pragma once

#include "Platform/Entitlements/ProcessEntitlements.h"

#include <atomic>
#include <map>
#include <mutex>
#include <string>

namespace quillotte::platform {

// ProcessEntitlements set by a test, counting how often they are read.
class FakeEntitlements final : public ProcessEntitlements {
public:
    void set(std::string key, ProcessEntitlementValue value) {
        std::lock_guard lock(mutex_);
        values_[std::move(key)] = std::move(value);
    }
    std::optional<ProcessEntitlementValue> value(std::string_view key) const override {
        ++reads_;
        std::lock_guard lock(mutex_);
        const auto found = values_.find(key);
        if (found == values_.end()) return std::nullopt;
        return found->second;
    }
    int reads() const { return reads_; }

private:
    mutable std::mutex mutex_;
    std::map<std::string, ProcessEntitlementValue, std::less<>> values_;
    mutable std::atomic<int> reads_{0};
};

} // namespace quillotte::platform
