/*
 * Remembers for each thread which task it is running, so that a requested priority of inherit can
 * be resolved without passing a context around.
 */
#include "DictationCore/Concurrency/TaskContext.h"

namespace quillotte {

namespace {
thread_local TaskContext* tlsCurrentTask = nullptr;
}

TaskContext* currentTaskContext() { return tlsCurrentTask; }

Priority resolvedPriority(Priority requested) {
    if (requested != Priority::inherit) return requested;
    if (tlsCurrentTask) return tlsCurrentTask->priority;
    return Priority::medium;
}

namespace detail {

CurrentTaskScope::CurrentTaskScope(TaskContext* context) : previous_(tlsCurrentTask) { tlsCurrentTask = context; }

CurrentTaskScope::~CurrentTaskScope() { tlsCurrentTask = previous_; }

void resumeOn(Executor& executor, TaskContext* context, std::coroutine_handle<> handle) {
    executor.post([context, handle] {
        // The scope lasts until resume() returns, when the coroutine has suspended or ended, and
        // then puts back the thread's previous task.
        CurrentTaskScope scope(context);
        handle.resume();
    });
}

} // namespace detail
} // namespace quillotte
