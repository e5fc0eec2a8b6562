#pragma once

#include "DictationCore/Concurrency/Job.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>

namespace quillotte::detail {

// The queue and worker loop that the thread pools and the thread executor
// share: jobs run in post order on whichever serving thread is free, each
// with the lock released.
class WorkQueue {
public:
    enum class OnStop {
        dropQueued, // workers return at once; jobs not yet taken are dropped
        runQueued,  // workers return once every queued job has run
    };

    explicit WorkQueue(OnStop onStop) : onStop_(onStop) {}
    ~WorkQueue() { dropQueued(); }
    WorkQueue(const WorkQueue&) = delete;
    WorkQueue& operator=(const WorkQueue&) = delete;

    // True when a serving thread is waiting and will take the job.
    bool push(Job job);
    // Wakes every serving thread so that it returns, as `OnStop` says.
    void stop();
    // The worker loop: runs jobs until stopped. Call from each serving thread.
    void serve();

private:
    void dropQueued();

    const OnStop onStop_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    std::size_t idle_ = 0;
    bool stopping_ = false;
};

} // namespace quillotte::detail
