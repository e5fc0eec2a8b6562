/*
 * Passes jobs from posting threads to serving threads through one locked deque; jobs run and are
 * destroyed with the lock released, so a job may itself push.
 */
#include "DictationCore/Concurrency/WorkQueue.h"

#include <utility>

namespace quillotte::detail {

bool WorkQueue::push(Job job) {
    bool taken = false;
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        // A woken thread stays counted in idle_ until it retakes the lock, so the queue length is
        // compared too: with two idle threads, a second quick push gives 2 >= 2, a third 2 >= 3,
        // false.
        taken = idle_ >= jobs_.size();
    }
    wake_.notify_one();
    return taken;
}

void WorkQueue::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
}

void WorkQueue::serve() {
    std::unique_lock lock(mutex_);
    for (;;) {
        ++idle_;
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        --idle_;
        if (stopping_ && onStop_ == OnStop::dropQueued) {
            // Dropped here, on a serving thread, as if the jobs had run.
            std::deque<Job> dropped;
            dropped.swap(jobs_);
            lock.unlock();
            return;
        }
        if (stopping_ && jobs_.empty()) return;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        lock.unlock();
        job();
        // Destroys the job's captures before relocking, because their destructors may call push.
        job = Job();
        lock.lock();
    }
}

void WorkQueue::dropQueued() {
    std::deque<Job> dropped;
    {
        std::lock_guard lock(mutex_);
        dropped.swap(jobs_);
    }
}

} // namespace quillotte::detail
