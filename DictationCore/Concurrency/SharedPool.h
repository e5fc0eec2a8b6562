#pragma once

#include "DictationCore/Concurrency/Executor.h"
#include "DictationCore/Concurrency/WorkQueue.h"

#include <cstddef>
#include <thread>
#include <vector>

namespace quillotte {

// The shared concurrent executor: one thread per core, jobs taken in post
// order by whichever thread is free. Nothing may block on it (blocking work
// goes through runBlocking). Destruction joins the threads; jobs not yet
// taken are dropped.
class SharedPool final : public Executor {
public:
    // 0 means one thread per core.
    explicit SharedPool(std::size_t threadCount = 0);
    ~SharedPool() override;

    void post(Job job) override;
    std::size_t threadCount() const { return threads_.size(); }

private:
    void run(std::size_t index);

    detail::WorkQueue queue_{detail::WorkQueue::OnStop::dropQueued};
    std::vector<std::thread> threads_;
};

} // namespace quillotte
