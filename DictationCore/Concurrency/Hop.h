#pragma once

#include "DictationCore/Concurrency/Task.h"

#include <coroutine>
#include <type_traits>
#include <utility>

namespace quillotte {

namespace detail {

struct HopAwaiter {
    Executor& target;

    bool await_ready() const noexcept { return false; }
    template <class Promise>
    bool await_suspend(std::coroutine_handle<Promise> handle) {
        TaskContext* context = handle.promise().context;
        if (context->executor == &target && target.isCurrent()) return false;
        context->executor = &target;
        resumeOn(target, context, handle);
        return true;
    }
    void await_resume() const noexcept {}
};

template <class T>
struct IsTask : std::false_type {};
template <class T>
struct IsTask<Task<T>> : std::true_type {};

template <class R>
struct UnwrapTask {
    using type = R;
};
template <class T>
struct UnwrapTask<Task<T>> {
    using type = T;
};

template <class F>
struct OnResult {
    using type = typename UnwrapTask<std::invoke_result_t<F&>>::type;
};

} // namespace detail

// co_await hop(executor): the rest of the coroutine runs on `executor`. An
// actor's operation begins with it. Does not suspend when already there.
inline detail::HopAwaiter hop(Executor& executor) { return detail::HopAwaiter{executor}; }

// co_await on(executor, fn): runs fn (plain, or returning a Task) on
// `executor` and gives its result back on the caller's executor.
template <class F>
Task<typename detail::OnResult<F>::type> on(Executor& executor, F fn) {
    using R = typename detail::OnResult<F>::type;
    co_await hop(executor);
    if constexpr (detail::IsTask<std::invoke_result_t<F&>>::value) {
        if constexpr (std::is_void_v<R>) {
            co_await fn();
        } else {
            R result = co_await fn();
            co_return result;
        }
    } else if constexpr (std::is_void_v<R>) {
        fn();
    } else {
        R result = fn();
        co_return result;
    }
}

} // namespace quillotte
