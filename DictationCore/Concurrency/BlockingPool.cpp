#include "DictationCore/Concurrency/BlockingPool.h"

#include "DictationCore/Concurrency/Executor.h"

#include <pthread.h>

namespace quillotte {

BlockingPool::BlockingPool(std::string name) : name_(std::move(name)) {}

BlockingPool::~BlockingPool() {
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        threads.swap(threads_);
    }
    wake_.notify_all();
    for (std::thread& t : threads) t.join();
}

void BlockingPool::execute(Job job) {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
    if (idle_ >= jobs_.size()) {
        wake_.notify_one();
        return;
    }
    threads_.emplace_back([this] { run(); });
}

std::size_t BlockingPool::threadCount() const {
    std::lock_guard lock(mutex_);
    return threads_.size();
}

void BlockingPool::run() {
    pthread_setname_np(pthread_self(), name_.substr(0, 15).c_str());
    ExecutorScope offEveryExecutor(nullptr);
    std::unique_lock lock(mutex_);
    for (;;) {
        ++idle_;
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        --idle_;
        if (jobs_.empty()) return; // stopping, and every queued job ran
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        lock.unlock();
        job();
        job = Job();
        lock.lock();
    }
}

} // namespace quillotte
