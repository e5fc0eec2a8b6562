#pragma once

#include "DictationCore/Concurrency/Executor.h"
#include "DictationCore/Concurrency/Priority.h"

#include <coroutine>
#include <memory>
#include <optional>
#include <stop_token>

namespace quillotte {

// What a task shares with every Task it awaits: its cancellation, its
// priority and the executor it currently runs on. One per spawned task and
// per group child. Internal to the runtime.
struct TaskContext {
    struct RequestStop {
        std::stop_source target;
        void operator()() noexcept { target.request_stop(); }
    };

    virtual ~TaskContext() = default;

    std::stop_source stopSource;
    Priority priority = Priority::medium;
    Executor* executor = nullptr;
    // A group child is cancelled with its group.
    std::optional<std::stop_callback<RequestStop>> parentLink;

    void linkCancellationTo(const std::stop_token& parent) { parentLink.emplace(parent, RequestStop{stopSource}); }
};

// The context of the task the calling thread runs, or null.
TaskContext* currentTaskContext();

// Priority::inherit resolved against the current task.
Priority resolvedPriority(Priority requested);

namespace detail {

class CurrentTaskScope {
public:
    explicit CurrentTaskScope(TaskContext* context);
    ~CurrentTaskScope();
    CurrentTaskScope(const CurrentTaskScope&) = delete;
    CurrentTaskScope& operator=(const CurrentTaskScope&) = delete;

private:
    TaskContext* previous_;
};

// Posts the resumption of `handle`, a coroutine of the task `context`, to
// `executor`.
void resumeOn(Executor& executor, TaskContext* context, std::coroutine_handle<> handle);

// Every promise of the runtime: the task it belongs to and whom to resume.
struct PromiseBase {
    TaskContext* context = nullptr;
    std::coroutine_handle<> continuation;
    Executor* resumeExecutor = nullptr;
};

} // namespace detail
} // namespace quillotte
