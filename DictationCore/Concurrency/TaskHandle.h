#pragma once

#include "DictationCore/Concurrency/TaskContext.h"

#include <atomic>
#include <coroutine>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace quillotte {

namespace detail {

struct Waiter {
    std::coroutine_handle<> handle;
    Executor* executor;
    TaskContext* context;

    void resume() const { resumeOn(*executor, context, handle); }
};

template <class T>
using StoredValue = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

// The shared state of a spawned task: its context and, once it ended, its value.
template <class T>
struct HandleState : TaskContext {
    std::mutex mutex;
    std::optional<StoredValue<T>> result;
    std::atomic<bool> finished{false};
    std::vector<Waiter> waiters;

    void complete(StoredValue<T> value) {
        std::vector<Waiter> toResume;
        {
            std::lock_guard lock(mutex);
            result.emplace(std::move(value));
            finished.store(true, std::memory_order_release);
            toResume.swap(waiters);
        }
        for (const Waiter& w : toResume) w.resume();
    }

    // True when the awaiter was queued; false when the task already ended.
    bool enqueue(std::coroutine_handle<> handle, TaskContext* awaiting) {
        std::lock_guard lock(mutex);
        if (finished.load(std::memory_order_relaxed)) return false;
        waiters.push_back(Waiter{handle, awaiting->executor, awaiting});
        return true;
    }
};

} // namespace detail

// A shared handle of a spawned task. Copies refer to the same task; dropping
// every handle neither cancels the task nor waits for it.
template <class T>
class TaskHandle {
public:
    explicit TaskHandle(std::shared_ptr<detail::HandleState<T>> state) : state_(std::move(state)) {}

    void cancel() const { state_->stopSource.request_stop(); }
    bool isCancelled() const { return state_->stopSource.stop_requested(); }
    bool isFinished() const { return state_->finished.load(std::memory_order_acquire); }

    // The task's value, once it has ended; for tests and synchronous peeks.
    std::optional<detail::StoredValue<T>> finishedValue() const {
        std::lock_guard lock(state_->mutex);
        return state_->result;
    }

    // co_await handle.value(): waits for the task and gives (a copy of) its
    // value. Any number of tasks may wait; waiting never cancels the task and
    // the waiter's own cancellation does not cut the wait short.
    auto value() const { return Awaiter<true>{state_}; }
    // co_await handle.join(): waits for the task to end, ignoring its value.
    auto join() const { return Awaiter<false>{state_}; }

    friend bool operator==(const TaskHandle& a, const TaskHandle& b) { return a.state_ == b.state_; }

private:
    template <bool WithValue>
    struct Awaiter {
        std::shared_ptr<detail::HandleState<T>> state;

        bool await_ready() const noexcept { return state->finished.load(std::memory_order_acquire); }
        template <class Promise>
        bool await_suspend(std::coroutine_handle<Promise> awaiting) {
            return state->enqueue(awaiting, awaiting.promise().context);
        }
        auto await_resume() const {
            if constexpr (WithValue && !std::is_void_v<T>) {
                std::lock_guard lock(state->mutex);
                return T(*state->result);
            }
        }
    };

    std::shared_ptr<detail::HandleState<T>> state_;
};

} // namespace quillotte
