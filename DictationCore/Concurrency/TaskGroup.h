#pragma once

#include "DictationCore/Concurrency/DefaultPool.h"
#include "DictationCore/Concurrency/RootTask.h"
#include "DictationCore/Concurrency/Task.h"
#include "DictationCore/Concurrency/TaskHandle.h"

#include <cassert>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>

namespace quillotte {

namespace detail {

template <class T>
struct GroupState {
    using Value = StoredValue<T>;

    std::mutex mutex;
    std::deque<Value> results;
    std::size_t running = 0;
    std::optional<Waiter> nextWaiter;
    std::optional<Waiter> drainWaiter;
    std::stop_source stop;
    std::optional<std::stop_callback<TaskContext::RequestStop>> ownerLink;
    Priority priority = Priority::medium;

    void childEnded(Value value) {
        std::optional<Waiter> toResume;
        {
            std::lock_guard lock(mutex);
            results.push_back(std::move(value));
            --running;
            if (nextWaiter) {
                toResume = std::exchange(nextWaiter, std::nullopt);
            } else if (running == 0 && drainWaiter) {
                toResume = std::exchange(drainWaiter, std::nullopt);
            }
        }
        if (toResume) toResume->resume();
    }
};

template <class T>
RootTask runGroupChild(Task<T> task, std::shared_ptr<GroupState<T>> group) {
    if constexpr (std::is_void_v<T>) {
        co_await std::move(task);
        group->childEnded(std::monostate{});
    } else {
        T value = co_await std::move(task);
        group->childEnded(std::move(value));
    }
}

} // namespace detail

// The children of one withTaskGroup call. Touch it only from the body that
// received it.
template <class T>
class TaskGroup {
public:
    using Value = detail::StoredValue<T>;

    explicit TaskGroup(std::shared_ptr<detail::GroupState<T>> state) : state_(std::move(state)) {}
    TaskGroup(const TaskGroup&) = delete;
    TaskGroup& operator=(const TaskGroup&) = delete;

    // Starts a child on the default pool (it may hop elsewhere). Children
    // start in the order added, with the owner's priority, and are cancelled
    // with the owner or by cancelAll().
    void add(Task<T> task) {
        auto context = std::make_shared<TaskContext>();
        context->priority = state_->priority;
        context->linkCancellationTo(state_->stop.get_token());
        {
            std::lock_guard lock(state_->mutex);
            ++state_->running;
        }
        detail::RootTask root = detail::runGroupChild<T>(std::move(task), state_);
        detail::startRoot(root, std::move(context), defaultPool());
    }

    void cancelAll() { state_->stop.request_stop(); }
    bool isCancelled() const { return state_->stop.stop_requested(); }
    // No child is running and no result is waiting to be taken.
    bool isEmpty() const {
        std::lock_guard lock(state_->mutex);
        return state_->running == 0 && state_->results.empty();
    }

    // co_await group.next(): the value of the next child to finish (in the
    // order they finished), or none when no child is left. One waiter at a
    // time; the owner's cancellation does not cut it short.
    auto next() { return NextAwaiter{state_}; }

    // For withTaskGroup: waits until every child has ended; drops their values.
    auto drain() { return DrainAwaiter{state_}; }

private:
    struct NextAwaiter {
        std::shared_ptr<detail::GroupState<T>> state;
        bool await_ready() const noexcept { return false; }
        template <class Promise>
        bool await_suspend(std::coroutine_handle<Promise> handle) {
            TaskContext* context = handle.promise().context;
            std::lock_guard lock(state->mutex);
            if (!state->results.empty() || state->running == 0) return false;
            assert(!state->nextWaiter && "one waiter at a time");
            state->nextWaiter = detail::Waiter{handle, context->executor, context};
            return true;
        }
        std::optional<Value> await_resume() {
            std::lock_guard lock(state->mutex);
            if (state->results.empty()) return std::nullopt;
            Value value = std::move(state->results.front());
            state->results.pop_front();
            return value;
        }
    };

    struct DrainAwaiter {
        std::shared_ptr<detail::GroupState<T>> state;
        bool await_ready() const noexcept { return false; }
        template <class Promise>
        bool await_suspend(std::coroutine_handle<Promise> handle) {
            TaskContext* context = handle.promise().context;
            std::lock_guard lock(state->mutex);
            if (state->running == 0) return false;
            state->drainWaiter = detail::Waiter{handle, context->executor, context};
            return true;
        }
        void await_resume() {
            std::deque<Value> dropped;
            std::lock_guard lock(state->mutex);
            dropped.swap(state->results);
        }
    };

    std::shared_ptr<detail::GroupState<T>> state_;
};

// Runs body(group, args...) -> Task<R> with a group of children yielding T.
// Completes only after every child has ended (the body cancels them with
// cancelAll() when it does not want to wait for their work). The body is a
// coroutine without captures: what it needs comes in through `args`.
template <class T, class Body, class... Args>
Task<typename std::invoke_result_t<Body&, TaskGroup<T>&, Args...>::Value> withTaskGroup(Body body, Args... args) {
    using R = typename std::invoke_result_t<Body&, TaskGroup<T>&, Args...>::Value;
    TaskContext* owner = co_await detail::ThisTaskContext{};
    auto state = std::make_shared<detail::GroupState<T>>();
    state->priority = owner->priority;
    state->ownerLink.emplace(owner->stopSource.get_token(), TaskContext::RequestStop{state->stop});
    TaskGroup<T> group(state);
    if constexpr (std::is_void_v<R>) {
        co_await body(group, std::move(args)...);
        co_await group.drain();
    } else {
        R result = co_await body(group, std::move(args)...);
        co_await group.drain();
        co_return result;
    }
}

} // namespace quillotte
