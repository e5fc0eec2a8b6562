#pragma once

#include "DictationCore/Cleanup/AppCategory.h"

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace quillotte {

// The one-shot choice of a writing kind for the next dictation, shared by the
// main thread (which arms it) and the clean-up wrapper (which takes it). The
// lock is held only to copy the value, never across an await.
class ToneOverrideSlot {
public:
    struct Value {
        // The kind the next clean-up uses instead of the application's.
        std::optional<AppCategory> category;
        // Rules of the user's own kind to add for the next clean-up.
        std::vector<std::string> customKindRules;

        bool isEmpty() const { return !category && customKindRules.empty(); }
        friend bool operator==(const Value&, const Value&) = default;
    };

    Value value() const {
        std::lock_guard lock(mutex_);
        return value_;
    }
    void setValue(Value value) {
        std::lock_guard lock(mutex_);
        value_ = std::move(value);
    }
    // Gives the pending value and leaves the empty one, in one locked step.
    Value take() {
        std::lock_guard lock(mutex_);
        Value taken = std::move(value_);
        value_ = Value{};
        return taken;
    }

private:
    mutable std::mutex mutex_;
    Value value_;
};

} // namespace quillotte
