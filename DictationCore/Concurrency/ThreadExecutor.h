#pragma once

#include "DictationCore/Concurrency/Executor.h"
#include "DictationCore/Concurrency/WorkQueue.h"

#include <string>
#include <thread>

namespace quillotte {

// A serial executor with one named thread of its own, for actors whose
// operations call a blocking library and must not interleave (a database
// connection). Destruction runs no further job and joins the thread.
class ThreadExecutor final : public SerialExecutor {
public:
    // `name` is cut to the 15 characters a Linux thread name holds.
    explicit ThreadExecutor(std::string name);
    ~ThreadExecutor() override;

    void post(Job job) override;
    bool isCurrent() const override;

private:
    void run();

    detail::WorkQueue queue_{detail::WorkQueue::OnStop::dropQueued};
    std::string name_;
    std::thread thread_;
};

} // namespace quillotte
