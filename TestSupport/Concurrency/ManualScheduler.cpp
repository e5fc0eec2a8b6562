/*
 * Posts from each executor land in one queue, tagged with the executor they came through, and
 * runUntilIdle takes them out one by one on the calling thread. Moving time builds on that:
 * moveClocks steps from deadline to deadline and drains the queue after each. mutex_ guards queue_
 * and strands_ and is released before a job runs, so a running job may post more.
 */
#include "TestSupport/Concurrency/ManualScheduler.h"

#include <algorithm>

namespace quillotte {

template <class Base>
class ManualScheduler::QueueExecutor final : public Base {
public:
    explicit QueueExecutor(ManualScheduler& owner) : owner_(owner) {}
    void post(Job job) override { owner_.enqueue(this, std::move(job)); }

private:
    ManualScheduler& owner_;
};

class ManualScheduler::InlineBlockingPool final : public BlockingPool {
public:
    explicit InlineBlockingPool(ManualScheduler& owner) : owner_(owner) {}
    void execute(Job job) override { owner_.enqueue(nullptr, std::move(job)); }

private:
    ManualScheduler& owner_;
};

ManualScheduler::ManualScheduler()
    : main_(std::make_unique<QueueExecutor<MainExecutor>>(*this)),
      pool_(std::make_unique<QueueExecutor<SerialExecutor>>(*this)),
      blocking_(std::make_unique<InlineBlockingPool>(*this)),
      defaultPoolScope_(std::make_unique<DefaultPoolScope>(*pool_)) {}

ManualScheduler::~ManualScheduler() {
    defaultPoolScope_.reset();
    // Declared before the lock, so the dropped jobs are destroyed after it is released; a job
    // whose destruction posts again would otherwise lock mutex_ twice on one thread.
    std::deque<Entry> dropped;
    std::lock_guard lock(mutex_);
    dropped.swap(queue_);
}

MainExecutor& ManualScheduler::main() { return *main_; }
Executor& ManualScheduler::pool() { return *pool_; }
BlockingPool& ManualScheduler::blocking() { return *blocking_; }

SerialExecutor& ManualScheduler::makeStrand() {
    std::lock_guard lock(mutex_);
    strands_.push_back(std::make_unique<QueueExecutor<SerialExecutor>>(*this));
    return *strands_.back();
}

void ManualScheduler::enqueue(Executor* executor, Job job) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(Entry{executor, std::move(job)});
    }
    posted_.notify_all();
}

std::size_t ManualScheduler::runUntilIdle() {
    std::size_t ran = 0;
    for (;;) {
        Entry entry;
        {
            std::lock_guard lock(mutex_);
            if (queue_.empty()) return ran;
            entry = std::move(queue_.front());
            queue_.pop_front();
        }
        {
            // Null for blocking jobs, which belong to no executor.
            ExecutorScope scope(entry.executor);
            entry.job();
        }
        ++ran;
    }
}

void ManualScheduler::moveTo(Instant target, bool uptimeToo) {
    const Duration delta = target - clocks_.continuous.now();
    clocks_.continuous.set(target);
    // Uptime moves by the same step, not to the same instant, because it lags after a suspend:
    // suspend(10 s), then advance(5 s), moves the continuous clock 15 s and uptime 5 s.
    if (uptimeToo) clocks_.uptime.set(clocks_.uptime.now().advanced(delta));
    const auto wallDelta =
        std::chrono::duration_cast<WallClock::TimePoint::duration>(std::chrono::nanoseconds(wholeNanoseconds(delta)));
    clocks_.wall.set(clocks_.wall.now() + wallDelta);
}

void ManualScheduler::moveClocks(Duration d, bool uptimeToo) {
    // Jobs already queued run first, so that the sleeps they begin are among the deadlines below.
    // With a timer set again every 3 s, a move of 10 s stops at 3, 6 and 9 s, then lands on 10 s.
    runUntilIdle();
    const Instant target = clocks_.continuous.now() + d;
    for (;;) {
        const std::optional<Instant> next = clocks_.continuous.nextDeadline();
        if (!next || *next > target) break;
        // A deadline already reached is fired without a move, so the clocks are not set back.
        if (*next > clocks_.continuous.now()) moveTo(*next, uptimeToo);
        clocks_.continuous.fireDue();
        runUntilIdle();
    }
    moveTo(target, uptimeToo);
    runUntilIdle();
}

void ManualScheduler::advance(Duration d) { moveClocks(d, true); }

void ManualScheduler::suspend(Duration d) { moveClocks(d, false); }

bool ManualScheduler::runUntil(const std::function<bool()>& predicate, std::chrono::milliseconds realTimeout) {
    // Other threads may change what the predicate reads without posting, so
    // it is checked again at least every millisecond.
    constexpr std::chrono::milliseconds slice{1};
    const auto deadline = std::chrono::steady_clock::now() + realTimeout;
    for (;;) {
        runUntilIdle();
        if (predicate()) return true;
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) return false;
        std::unique_lock lock(mutex_);
        posted_.wait_until(lock, std::min(deadline, now + slice), [this] { return !queue_.empty(); });
    }
}

std::size_t ManualScheduler::pendingJobCount() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

} // namespace quillotte
