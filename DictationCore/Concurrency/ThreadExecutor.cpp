#include "DictationCore/Concurrency/ThreadExecutor.h"

#include <pthread.h>

namespace quillotte {

ThreadExecutor::ThreadExecutor(std::string name) : name_(std::move(name)), thread_([this] { run(); }) {}

ThreadExecutor::~ThreadExecutor() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void ThreadExecutor::post(Job job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

bool ThreadExecutor::isCurrent() const { return std::this_thread::get_id() == thread_.get_id(); }

void ThreadExecutor::run() {
    pthread_setname_np(pthread_self(), name_.substr(0, 15).c_str());
    ExecutorScope scope(this);
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (stopping_) break;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        lock.unlock();
        job();
        job = Job();
        lock.lock();
    }
    std::deque<Job> dropped;
    dropped.swap(jobs_);
    lock.unlock();
}

} // namespace quillotte
