/*
 * Runs each job on a thread that may block, adding a thread when the queue's push returns false.
 */
#include "DictationCore/Concurrency/BlockingPool.h"

#include "DictationCore/Concurrency/Executor.h"

#include <pthread.h>

namespace quillotte {

BlockingPool::BlockingPool(std::string name) : name_(std::move(name)) {}

BlockingPool::~BlockingPool() {
    // Stopping comes before the joins, which would otherwise wait on threads still serving the
    // queue.
    queue_.stop();
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(threadsMutex_);
        threads.swap(threads_);
    }
    for (std::thread& t : threads) t.join();
}

void BlockingPool::execute(Job job) {
    if (queue_.push(std::move(job))) return;
    std::lock_guard lock(threadsMutex_);
    threads_.emplace_back([this] { run(); });
}

std::size_t BlockingPool::threadCount() const {
    std::lock_guard lock(threadsMutex_);
    return threads_.size();
}

void BlockingPool::run() {
    // Linux allows 15 characters plus the terminator; a longer name would be refused.
    pthread_setname_np(pthread_self(), name_.substr(0, 15).c_str());
    ExecutorScope offEveryExecutor(nullptr);
    queue_.serve();
}

} // namespace quillotte
