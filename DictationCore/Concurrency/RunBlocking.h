#pragma once

#include "DictationCore/Concurrency/BlockingPool.h"
#include "DictationCore/Concurrency/Task.h"

#include <memory>
#include <optional>
#include <stop_token>
#include <type_traits>
#include <utility>
#include <variant>

namespace quillotte {

namespace detail {

template <class R>
struct BlockingState {
    using Stored = std::conditional_t<std::is_void_v<R>, std::monostate, R>;
    std::stop_source stop;
    std::optional<Stored> result;
};

template <class F, class R>
struct BlockingAwaiter {
    struct ForwardStop {
        std::stop_source target;
        void operator()() noexcept { target.request_stop(); }
    };

    BlockingAwaiter(BlockingPool& p, F f) : pool(p), fn(std::move(f)) {}

    BlockingPool& pool;
    F fn;
    std::shared_ptr<BlockingState<R>> state = std::make_shared<BlockingState<R>>();
    std::optional<std::stop_callback<ForwardStop>> forward;

    bool await_ready() const noexcept { return false; }

    template <class Promise>
    void await_suspend(std::coroutine_handle<Promise> handle) {
        TaskContext* context = handle.promise().context;
        forward.emplace(context->stopSource.get_token(), ForwardStop{state->stop});
        Executor* executor = context->executor;
        // Once the job is handed over the frame may resume at any moment.
        pool.execute([fn = std::move(fn), state = state, executor, context, handle]() mutable {
            if constexpr (std::is_void_v<R>) {
                fn(state->stop.get_token());
                state->result.emplace();
            } else {
                state->result.emplace(fn(state->stop.get_token()));
            }
            resumeOn(*executor, context, handle);
        });
    }

    R await_resume() {
        if constexpr (!std::is_void_v<R>) return std::move(*state->result);
    }
};

} // namespace detail

// Runs fn(std::stop_token) on `pool`, off every executor, and gives its
// result back on the caller's executor. Cancelling the awaiting task requests
// stop on fn's token; the await still ends only when fn returns.
template <class F>
Task<std::invoke_result_t<F&, std::stop_token>> runBlocking(BlockingPool& pool, F fn) {
    using R = std::invoke_result_t<F&, std::stop_token>;
    if constexpr (std::is_void_v<R>) {
        co_await detail::BlockingAwaiter<F, R>{pool, std::move(fn)};
    } else {
        R result = co_await detail::BlockingAwaiter<F, R>{pool, std::move(fn)};
        co_return result;
    }
}

} // namespace quillotte
