#include "DictationCore/Concurrency/SharedPool.h"

#include <pthread.h>

#include <algorithm>
#include <string>

namespace quillotte {

SharedPool::SharedPool(std::size_t threadCount) {
    if (threadCount == 0) threadCount = std::max(1u, std::thread::hardware_concurrency());
    threads_.reserve(threadCount);
    for (std::size_t i = 0; i < threadCount; ++i) threads_.emplace_back([this, i] { run(i); });
}

SharedPool::~SharedPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
    std::deque<Job> dropped;
    dropped.swap(jobs_);
}

void SharedPool::post(Job job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void SharedPool::run(std::size_t index) {
    const std::string name = "pool-" + std::to_string(index);
    pthread_setname_np(pthread_self(), name.substr(0, 15).c_str());
    ExecutorScope scope(this);
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (stopping_) return;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        lock.unlock();
        job();
        job = Job();
        lock.lock();
    }
}

} // namespace quillotte
