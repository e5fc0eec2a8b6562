#pragma once

#include "DictationCore/Concurrency/Job.h"
#include "DictationCore/Concurrency/WorkQueue.h"

#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace quillotte {

// Threads for third-party calls that block (model load, decode, generation,
// synthesis). It grows by one thread whenever a job arrives and no thread is
// idle; threads are kept until the pool is destroyed, which first runs every
// queued job. Used only through runBlocking.
class BlockingPool {
public:
    explicit BlockingPool(std::string name = "blocking");
    virtual ~BlockingPool();
    BlockingPool(const BlockingPool&) = delete;
    BlockingPool& operator=(const BlockingPool&) = delete;

    // Runs `job` on a pool thread, off every executor.
    virtual void execute(Job job);

    std::size_t threadCount() const;

private:
    void run();

    std::string name_;
    detail::WorkQueue queue_{detail::WorkQueue::OnStop::runQueued};
    mutable std::mutex threadsMutex_;
    std::vector<std::thread> threads_;
};

} // namespace quillotte
