#pragma once

#include "DictationCore/Concurrency/Executor.h"

#include <condition_variable>
#include <deque>
#include <mutex>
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

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    bool stopping_ = false;
    std::string name_;
    std::thread thread_;
};

} // namespace quillotte
