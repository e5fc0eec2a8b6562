#pragma once

#include "DictationCore/Concurrency/Job.h"

namespace quillotte {

// Something that runs jobs. `post` is callable from any thread, keeps FIFO
// order and never runs the job inside the call. An executor destroyed with
// jobs pending drops them: a task whose resumption is dropped never ends, so
// executors outlive the tasks that run on them.
class Executor {
public:
    virtual ~Executor() = default;
    virtual void post(Job job) = 0;
    // True while the calling thread runs a job of this executor.
    virtual bool isCurrent() const;
};

// An executor that runs one job at a time, in post order: the executor of an
// actor. Its state needs no lock as long as it is only touched from its jobs.
class SerialExecutor : public Executor {};

// The executor whose job the calling thread is running, or null.
Executor* currentExecutor();

// Marks the calling thread as running a job of `executor` for the scope's
// lifetime. Every executor wraps the jobs it runs in one.
class ExecutorScope {
public:
    explicit ExecutorScope(Executor* executor);
    ~ExecutorScope();
    ExecutorScope(const ExecutorScope&) = delete;
    ExecutorScope& operator=(const ExecutorScope&) = delete;

private:
    Executor* previous_;
};

} // namespace quillotte
