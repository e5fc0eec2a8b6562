/*
 * Starts a fixed set of threads that all serve one queue; destruction stops the queue first, so
 * the joins can finish.
 */
#include "DictationCore/Concurrency/SharedPool.h"

#include <pthread.h>

#include <algorithm>
#include <string>

namespace quillotte {

SharedPool::SharedPool(std::size_t threadCount) {
    // hardware_concurrency() may return 0, hence the minimum of one.
    if (threadCount == 0) threadCount = std::max(1u, std::thread::hardware_concurrency());
    threads_.reserve(threadCount);
    for (std::size_t i = 0; i < threadCount; ++i) threads_.emplace_back([this, i] { run(i); });
}

SharedPool::~SharedPool() {
    queue_.stop();
    for (std::thread& t : threads_) t.join();
}

void SharedPool::post(Job job) { queue_.push(std::move(job)); }

void SharedPool::run(std::size_t index) {
    const std::string name = "pool-" + std::to_string(index);
    // Linux rejects thread names longer than 15 characters plus the terminator.
    pthread_setname_np(pthread_self(), name.substr(0, 15).c_str());
    ExecutorScope scope(this);
    queue_.serve();
}

} // namespace quillotte
