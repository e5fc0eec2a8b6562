#pragma once

#include "DictationCore/Concurrency/RootTask.h"
#include "DictationCore/Concurrency/Task.h"
#include "DictationCore/Concurrency/TaskHandle.h"

#include <memory>
#include <utility>

namespace quillotte {

namespace detail {

template <class T>
RootTask runSpawned(Task<T> task, HandleState<T>* state) {
    if constexpr (std::is_void_v<T>) {
        co_await std::move(task);
        state->complete(std::monostate{});
    } else {
        T value = co_await std::move(task);
        state->complete(std::move(value));
    }
}

template <class T>
RootTask runDetached(Task<T> task) {
    co_await std::move(task);
}

} // namespace detail

// Starts an unstructured task on `executor`. The body is enqueued, never run
// inside spawn. It does not inherit the spawner's cancellation; with
// Priority::inherit it takes the spawner's priority.
template <class T>
TaskHandle<T> spawn(Executor& executor, Task<T> task, Priority priority = Priority::inherit) {
    auto state = std::make_shared<detail::HandleState<T>>();
    state->priority = resolvedPriority(priority);
    detail::RootTask root = detail::runSpawned<T>(std::move(task), state.get());
    detail::startRoot(root, state, executor);
    return TaskHandle<T>(std::move(state));
}

// The same without a handle: the task runs to its end.
template <class T>
void spawnDetached(Executor& executor, Task<T> task, Priority priority = Priority::inherit) {
    auto context = std::make_shared<TaskContext>();
    context->priority = resolvedPriority(priority);
    detail::RootTask root = detail::runDetached<T>(std::move(task));
    detail::startRoot(root, std::move(context), executor);
}

} // namespace quillotte
