/*
 * Reads the kernel's clocks through clock_gettime and turns deadlines into timers. The continuous
 * clock reads CLOCK_BOOTTIME and creates its timer queue on the same clock, so an Instant taken
 * from now() and a scheduled deadline share one time line. The queue counts whole nanoseconds
 * while an Instant is finer, so each deadline is converted on its way in.
 */
#include "DictationCore/Concurrency/SystemClocks.h"

#include "DictationCore/Concurrency/TimerThread.h"
#include "DictationCore/Concurrency/TimerfdTimerQueue.h"

#include <limits>
#include <time.h>

namespace quillotte {

namespace {
std::int64_t readClock(clockid_t id) {
    timespec ts{};
    clock_gettime(id, &ts);
    return std::int64_t(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

// Rounded up, so a timer never fires before its deadline. A deadline past
// the clock's 64-bit range stays at its end rather than wrapping into the
// past, where the timer would fire at once.
std::int64_t ceilNanoseconds(Instant i) {
    const Int128 atto = i.sinceZero.count();
    Int128 ns = atto / attosecondsPerNanosecond;
    // Division truncates toward zero, so only a positive remainder needs the step up: 1.5 ns
    // divides to 1 and becomes 2, while -1.5 ns divides to -1, which is already the ceiling.
    if (atto % attosecondsPerNanosecond > 0) ++ns;
    constexpr Int128 lowest = std::numeric_limits<std::int64_t>::min();
    constexpr Int128 highest = std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(ns < lowest ? lowest : ns > highest ? highest : ns);
}
} // namespace

SystemContinuousClock::SystemContinuousClock(TimerDriving driving)
    : queue_(std::make_unique<TimerfdTimerQueue>(CLOCK_BOOTTIME)) {
    if (driving == TimerDriving::ownThread) thread_ = std::make_unique<TimerThread>(*queue_, "timers");
}

// Members go in reverse order of declaration, so the timer thread is joined before the queue it
// polls is destroyed.
SystemContinuousClock::~SystemContinuousClock() = default;

Instant SystemContinuousClock::now() const { return Instant::fromNanoseconds(readClock(CLOCK_BOOTTIME)); }

TimerId SystemContinuousClock::scheduleAt(Instant deadline, Executor& executor, Job fire) {
    return queue_->schedule(ceilNanoseconds(deadline), executor, std::move(fire));
}

void SystemContinuousClock::cancelTimer(TimerId id) { queue_->cancel(id); }

int SystemContinuousClock::timerFd() const { return queue_->fd(); }

void SystemContinuousClock::processExpiredTimers() { queue_->processExpired(); }

MonotonicTime SystemUptimeClock::now() const { return MonotonicTime{readClock(CLOCK_MONOTONIC)}; }

WallClock::TimePoint SystemWallClock::now() const {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return TimePoint(std::chrono::duration_cast<TimePoint::duration>(std::chrono::seconds(ts.tv_sec) +
                                                                     std::chrono::nanoseconds(ts.tv_nsec)));
}

} // namespace quillotte
