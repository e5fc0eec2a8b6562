#pragma once

#include "DictationCore/Concurrency/TaskContext.h"
#include "DictationCore/Concurrency/UnhandledException.h"

#include <coroutine>
#include <exception>
#include <memory>
#include <utility>

namespace quillotte::detail {

// The outermost coroutine of a spawned task or a group child: it owns the
// task's context, starts when its start job runs and frees itself at its end.
struct RootTask {
    struct promise_type : PromiseBase {
        std::shared_ptr<TaskContext> ownedContext;

        RootTask get_return_object() noexcept {
            return RootTask{std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_never final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        [[noreturn]] void unhandled_exception() noexcept { terminateOnUnhandledException(); }
    };

    std::coroutine_handle<promise_type> handle;
};

// Runs the root on `executor` through a posted job; a job dropped unrun (its
// executor went away) destroys the coroutine that never started.
inline void startRoot(RootTask root, std::shared_ptr<TaskContext> context, Executor& executor) {
    struct StartJob {
        std::coroutine_handle<RootTask::promise_type> handle;
        TaskContext* context;
        StartJob(std::coroutine_handle<RootTask::promise_type> h, TaskContext* c) : handle(h), context(c) {}
        StartJob(StartJob&& other) noexcept : handle(std::exchange(other.handle, nullptr)), context(other.context) {}
        StartJob& operator=(StartJob&&) = delete;
        ~StartJob() {
            if (handle) handle.destroy();
        }
        void operator()() {
            CurrentTaskScope scope(context);
            std::exchange(handle, nullptr).resume();
        }
    };
    TaskContext* raw = context.get();
    raw->executor = &executor;
    root.handle.promise().context = raw;
    root.handle.promise().ownedContext = std::move(context);
    executor.post(StartJob(root.handle, raw));
}

} // namespace quillotte::detail
