#pragma once

#include "DictationCore/Concurrency/TaskContext.h"
#include "DictationCore/Concurrency/UnhandledException.h"

#include <coroutine>
#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

namespace quillotte {

template <class T = void>
class Task;

namespace detail {

template <class Promise>
struct TaskFinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> handle) noexcept {
        PromiseBase& promise = handle.promise();
        TaskContext* context = promise.context;
        if (context->executor == promise.resumeExecutor) return promise.continuation;
        // The body hopped elsewhere: the awaiter resumes on its own executor.
        context->executor = promise.resumeExecutor;
        resumeOn(*promise.resumeExecutor, context, promise.continuation);
        return std::noop_coroutine();
    }
    void await_resume() noexcept {}
};

template <class T>
struct TaskReturn {
    std::optional<T> value;
    void return_value(T v) { value.emplace(std::move(v)); }
    T take() { return std::move(*value); }
};

template <>
struct TaskReturn<void> {
    void return_void() noexcept {}
    void take() noexcept {}
};

// co_await ThisTaskContext{}: the context of the task the coroutine belongs
// to, without suspending.
struct ThisTaskContext {
    TaskContext* context = nullptr;
    bool await_ready() const noexcept { return false; }
    template <class Promise>
    bool await_suspend(std::coroutine_handle<Promise> handle) noexcept {
        context = handle.promise().context;
        return false;
    }
    TaskContext* await_resume() const noexcept { return context; }
};

} // namespace detail

// A lazy coroutine. Nothing runs until it is awaited (or spawned). Awaiting it
// runs the body as part of the awaiting task, with that task's cancellation
// and priority; when the body ends, the awaiter resumes on the executor it
// awaited from, even when the body hopped to another one.
//
// Coroutines of this runtime follow the rules that keep GCC 12 correct: no
// co_await inside ?:, && or ||, a brace initialiser or a full-expression that
// also creates a capturing lambda; coroutine lambdas capture nothing; an
// awaited value is bound to a named local.
template <class T>
class [[nodiscard]] Task {
public:
    using Value = T;

    struct promise_type : detail::PromiseBase, detail::TaskReturn<T> {
        Task get_return_object() noexcept {
            return Task(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        detail::TaskFinalAwaiter<promise_type> final_suspend() noexcept { return {}; }
        [[noreturn]] void unhandled_exception() noexcept { detail::terminateOnUnhandledException(); }
    };

    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            destroy();
            handle_ = std::exchange(other.handle_, nullptr);
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { destroy(); }

    struct Awaiter {
        std::coroutine_handle<promise_type> handle;

        bool await_ready() const noexcept { return false; }
        template <class Promise>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> awaiting) noexcept {
            static_assert(std::is_base_of_v<detail::PromiseBase, Promise>,
                          "a Task is awaited from a coroutine of the runtime");
            detail::PromiseBase& parent = awaiting.promise();
            promise_type& child = handle.promise();
            child.context = parent.context;
            child.continuation = awaiting;
            child.resumeExecutor = parent.context->executor;
            return handle;
        }
        T await_resume() { return handle.promise().take(); }
    };

    // A task runs once: await it as a temporary or through std::move.
    Awaiter operator co_await() && noexcept { return Awaiter{handle_}; }

private:
    explicit Task(std::coroutine_handle<promise_type> handle) noexcept : handle_(handle) {}
    void destroy() noexcept {
        if (handle_) handle_.destroy();
        handle_ = nullptr;
    }

    std::coroutine_handle<promise_type> handle_;
};

} // namespace quillotte
