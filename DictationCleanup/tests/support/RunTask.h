#pragma once

#include "DictationCore/Concurrency/Spawn.h"
#include "DictationCore/Concurrency/Task.h"
#include "TestSupport/Concurrency/ManualScheduler.h"

#include <gtest/gtest.h>

namespace quillotte::testing {

// Runs a task on the scheduler's main executor to its end, moving the clocks
// in 10 ms steps while it waits (at most `limit` of fake time).
template <class T>
T runToEnd(ManualScheduler& scheduler, Task<T> task, Duration limit = seconds(60)) {
    auto handle = spawn(scheduler.main(), std::move(task));
    Duration waited{};
    scheduler.runUntilIdle();
    while (!handle.isFinished() && waited < limit) {
        scheduler.advance(milliseconds(10));
        waited += milliseconds(10);
    }
    EXPECT_TRUE(handle.isFinished()) << "the task did not end";
    if constexpr (!std::is_void_v<T>) return *handle.finishedValue();
}

} // namespace quillotte::testing
