/*
 * Implements clocks whose time moves only through `set`, each guarding its state with a mutex.
 * Setting the continuous clock posts no timers by itself: those that became due wait for
 * fireDue().
 */
#include "DictationCore/Concurrency/ManualClocks.h"

namespace quillotte {

Instant ManualContinuousClock::now() const {
    std::lock_guard lock(mutex_);
    return now_;
}

TimerId ManualContinuousClock::scheduleAt(Instant deadline, Executor& executor, Job fire) {
    std::unique_lock lock(mutex_);
    const TimerId id{nextId_++};
    // A deadline equal to now counts as reached. Unlocking first keeps the executor's code from
    // running under the clock's lock.
    if (deadline <= now_) {
        lock.unlock();
        executor.post(std::move(fire));
        return id;
    }
    timers_.emplace(Key{deadline, id.value}, Timer{&executor, std::move(fire)});
    return id;
}

void ManualContinuousClock::cancelTimer(TimerId id) {
    // Declared before the lock so that it is destroyed after the unlock; destroying a job can run
    // destructors of whatever it captured.
    Job dropped;
    std::lock_guard lock(mutex_);
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
        if (it->first.second == id.value) {
            dropped = std::move(it->second.fire);
            timers_.erase(it);
            break;
        }
    }
}

void ManualContinuousClock::set(Instant now) {
    std::lock_guard lock(mutex_);
    now_ = now;
}

std::optional<Instant> ManualContinuousClock::nextDeadline() const {
    std::lock_guard lock(mutex_);
    if (timers_.empty()) return std::nullopt;
    return timers_.begin()->first.first;
}

void ManualContinuousClock::fireDue() {
    // Due timers are collected under the lock and posted after it, earliest first. With now at 5
    // and deadlines 3, 5 and 8, the first two are posted and 8 stays.
    std::vector<Timer> due;
    {
        std::lock_guard lock(mutex_);
        while (!timers_.empty() && timers_.begin()->first.first <= now_) {
            due.push_back(std::move(timers_.begin()->second));
            timers_.erase(timers_.begin());
        }
    }
    for (Timer& t : due) t.executor->post(std::move(t.fire));
}

std::size_t ManualContinuousClock::pendingTimerCount() const {
    std::lock_guard lock(mutex_);
    return timers_.size();
}

MonotonicTime ManualUptimeClock::now() const {
    std::lock_guard lock(mutex_);
    return now_;
}

void ManualUptimeClock::set(MonotonicTime now) {
    std::lock_guard lock(mutex_);
    now_ = now;
}

WallClock::TimePoint ManualWallClock::now() const {
    std::lock_guard lock(mutex_);
    return now_;
}

void ManualWallClock::set(TimePoint now) {
    std::lock_guard lock(mutex_);
    now_ = now;
}

} // namespace quillotte
