/*
 * Tracks the running executor in a thread-local pointer that scopes save and restore, so the outer
 * executor is current again once an inner scope ends.
 */
#include "DictationCore/Concurrency/Executor.h"

namespace quillotte {

namespace {
thread_local Executor* tlsCurrentExecutor = nullptr;
}

bool Executor::isCurrent() const { return tlsCurrentExecutor == this; }

Executor* currentExecutor() { return tlsCurrentExecutor; }

ExecutorScope::ExecutorScope(Executor* executor) : previous_(tlsCurrentExecutor) { tlsCurrentExecutor = executor; }

ExecutorScope::~ExecutorScope() { tlsCurrentExecutor = previous_; }

} // namespace quillotte
