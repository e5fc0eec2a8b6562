#pragma once

#include "DictationCore/Concurrency/ContinuousClock.h"
#include "DictationCore/Concurrency/UptimeClock.h"
#include "DictationCore/Concurrency/WallClock.h"

#include <memory>

namespace quillotte {

class TimerfdTimerQueue;
class TimerThread;

// The real continuous clock (CLOCK_BOOTTIME). Its timers live in one timerfd;
// by default a timer thread of its own serves it. With
// TimerDriving::external the owner serves it instead: it watches timerFd()
// for readability (a socket notifier on the main thread) and calls
// processExpiredTimers().
class SystemContinuousClock final : public ContinuousClock {
public:
    enum class TimerDriving { ownThread, external };

    explicit SystemContinuousClock(TimerDriving driving = TimerDriving::ownThread);
    ~SystemContinuousClock() override;

    Instant now() const override;
    TimerId scheduleAt(Instant deadline, Executor& executor, Job fire) override;
    void cancelTimer(TimerId id) override;

    int timerFd() const;
    void processExpiredTimers();

private:
    std::unique_ptr<TimerfdTimerQueue> queue_;
    std::unique_ptr<TimerThread> thread_;
};

// The real uptime clock (CLOCK_MONOTONIC).
class SystemUptimeClock final : public UptimeClock {
public:
    MonotonicTime now() const override;
};

// The real wall clock (CLOCK_REALTIME).
class SystemWallClock final : public WallClock {
public:
    TimePoint now() const override;
};

} // namespace quillotte
