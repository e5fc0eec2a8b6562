#pragma once

#include "DictationCore/Concurrency/ContinuousClock.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <unordered_map>
#include <utility>

namespace quillotte {

// Absolute-deadline timers of one kernel clock, behind one timerfd armed for
// the earliest deadline. Whoever drives it watches fd() for readability and
// calls processExpired(), which posts each due job to its executor: a
// TimerThread, or (in the app) a socket notifier on the main thread.
// Thread-safe.
class TimerfdTimerQueue {
public:
    // `clockId`: CLOCK_BOOTTIME or CLOCK_MONOTONIC.
    explicit TimerfdTimerQueue(int clockId);
    ~TimerfdTimerQueue();
    TimerfdTimerQueue(const TimerfdTimerQueue&) = delete;
    TimerfdTimerQueue& operator=(const TimerfdTimerQueue&) = delete;

    int fd() const { return fd_; }
    TimerId schedule(std::int64_t deadlineNanoseconds, Executor& executor, Job fire);
    void cancel(TimerId id);
    void processExpired();

private:
    struct Timer {
        Executor* executor;
        Job fire;
    };
    using Key = std::pair<std::int64_t, std::uint64_t>;

    std::int64_t nowNanoseconds() const;
    void rearmLocked();

    int clockId_;
    int fd_;
    std::mutex mutex_;
    std::uint64_t nextId_ = 1;
    std::map<Key, Timer> timers_;
    std::unordered_map<std::uint64_t, std::int64_t> deadlines_;
};

} // namespace quillotte
