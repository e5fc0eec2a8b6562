#pragma once

#include "DictationCore/Concurrency/Spawn.h"
#include "DictationCore/Concurrency/Task.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace quillotte {

// For command-line tools and tests on real executors: runs the task on
// `executor` and blocks the calling thread (which must be none of the
// executors' threads) until it ends.
template <class T>
T blockingWait(Executor& executor, Task<T> task) {
    struct Signal {
        std::mutex mutex;
        std::condition_variable cv;
        bool done = false;
    };
    struct Run {
        static Task<T> then(Task<T> inner, std::shared_ptr<Signal> signal) {
            if constexpr (std::is_void_v<T>) {
                co_await std::move(inner);
                {
                    std::lock_guard lock(signal->mutex);
                    signal->done = true;
                }
                signal->cv.notify_all();
            } else {
                T value = co_await std::move(inner);
                {
                    std::lock_guard lock(signal->mutex);
                    signal->done = true;
                }
                signal->cv.notify_all();
                co_return value;
            }
        }
    };
    auto signal = std::make_shared<Signal>();
    auto handle = spawn(executor, Run::then(std::move(task), signal));
    std::unique_lock lock(signal->mutex);
    signal->cv.wait(lock, [&] { return signal->done; });
    lock.unlock();
    while (!handle.isFinished()) std::this_thread::yield();
    if constexpr (!std::is_void_v<T>) return std::move(*handle.finishedValue());
}

} // namespace quillotte
