#pragma once

#include "DictationData/Records/StoreError.h"

#include "DictationCore/Concurrency/Spawn.h"
#include "DictationCore/Concurrency/Task.h"
#include "DictationCore/Support/AnyError.h"
#include "TestSupport/Concurrency/ManualScheduler.h"

#include <gtest/gtest.h>
#include <tl/expected.hpp>

#include <optional>
#include <utility>

namespace quillotte::testing {

// Runs a store operation to its end on the scheduler and gives its outcome.
template <class T>
T runTask(ManualScheduler& scheduler, Task<T> task) {
    auto handle = spawn(scheduler.main(), std::move(task));
    scheduler.runUntilIdle();
    EXPECT_TRUE(handle.isFinished());
    if constexpr (!std::is_void_v<T>) return *handle.finishedValue();
}

// The value of an operation that must succeed.
template <class T>
T valueOf(tl::expected<T, AnyError> outcome) {
    EXPECT_TRUE(outcome.has_value()) << (outcome ? "" : outcome.error().description());
    if constexpr (!std::is_void_v<T>) {
        if (!outcome) return T{};
        return std::move(*outcome);
    }
}

// The store's own refusal an operation ended with; none for success or
// another error.
template <class T>
std::optional<StoreError> storeErrorOf(const tl::expected<T, AnyError>& outcome) {
    if (outcome) return std::nullopt;
    return outcome.error().template as<StoreError>();
}

} // namespace quillotte::testing
