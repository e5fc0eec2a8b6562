/*
 * Keeps pending timers in a map ordered by deadline and then id, with the timerfd set for the
 * first entry. A second map from id to deadline rebuilds that key for cancelling, so the two
 * change together under the mutex. Jobs are posted only after the lock is released, so posting can
 * lead back into the queue without deadlock.
 */
#include "DictationCore/Concurrency/TimerfdTimerQueue.h"

#include <sys/timerfd.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace quillotte {

TimerfdTimerQueue::TimerfdTimerQueue(int clockId)
    : clockId_(clockId), fd_(timerfd_create(clockId, TFD_NONBLOCK | TFD_CLOEXEC)) {
    if (fd_ < 0) {
        // Without a timer no wait could ever end; there is nothing sound to fall back to.
        std::perror("timerfd_create");
        std::abort();
    }
}

TimerfdTimerQueue::~TimerfdTimerQueue() { ::close(fd_); }

std::int64_t TimerfdTimerQueue::nowNanoseconds() const {
    timespec ts{};
    clock_gettime(clockId_, &ts);
    return std::int64_t(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

TimerId TimerfdTimerQueue::schedule(std::int64_t deadline, Executor& executor, Job fire) {
    std::unique_lock lock(mutex_);
    const TimerId id{nextId_++};
    // A deadline already reached never enters the maps, so cancelling the returned id does
    // nothing.
    if (deadline <= nowNanoseconds()) {
        lock.unlock();
        executor.post(std::move(fire));
        return id;
    }
    timers_.emplace(Key{deadline, id.value}, Timer{&executor, std::move(fire)});
    deadlines_.emplace(id.value, deadline);
    // Only a new earliest timer moves the wake-up: with 500 pending, adding 800 leaves it alone
    // and adding 300 rearms it.
    if (timers_.begin()->first.second == id.value) rearmLocked();
    return id;
}

void TimerfdTimerQueue::cancel(TimerId id) {
    // Declared before the lock, so the job and whatever it captured are destroyed after the mutex
    // is released.
    Job dropped;
    std::lock_guard lock(mutex_);
    auto found = deadlines_.find(id.value);
    if (found == deadlines_.end()) return;
    auto timer = timers_.find(Key{found->second, id.value});
    const bool wasFirst = timer == timers_.begin();
    dropped = std::move(timer->second.fire);
    timers_.erase(timer);
    deadlines_.erase(found);
    if (wasFirst) rearmLocked();
}

void TimerfdTimerQueue::processExpired() {
    std::uint64_t expirations = 0;
    // Reading resets the descriptor's readiness, without which poll would return at once again.
    // The count goes unused, because the clock decides what is due.
    while (::read(fd_, &expirations, sizeof expirations) < 0 && errno == EINTR) {
    }
    std::vector<Timer> due;
    {
        std::lock_guard lock(mutex_);
        const std::int64_t now = nowNanoseconds();
        while (!timers_.empty() && timers_.begin()->first.first <= now) {
            deadlines_.erase(timers_.begin()->first.second);
            due.push_back(std::move(timers_.begin()->second));
            timers_.erase(timers_.begin());
        }
        rearmLocked();
    }
    for (Timer& t : due) t.executor->post(std::move(t.fire));
}

// The caller holds mutex_. With no timers left, the zeroed spec disarms the descriptor.
void TimerfdTimerQueue::rearmLocked() {
    itimerspec spec{};
    if (!timers_.empty()) {
        const std::int64_t deadline = timers_.begin()->first.first;
        spec.it_value.tv_sec = deadline / 1'000'000'000;
        spec.it_value.tv_nsec = deadline % 1'000'000'000;
        // A zero it_value would disarm the timer instead of firing it.
        if (spec.it_value.tv_sec == 0 && spec.it_value.tv_nsec == 0) spec.it_value.tv_nsec = 1;
    }
    timerfd_settime(fd_, TFD_TIMER_ABSTIME, &spec, nullptr);
}

} // namespace quillotte
