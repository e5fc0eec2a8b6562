#pragma once

#include "DictationCore/Concurrency/BlockingPool.h"
#include "DictationCore/Concurrency/DefaultPool.h"
#include "DictationCore/Concurrency/MainExecutor.h"
#include "DictationCore/Concurrency/ManualClocks.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace quillotte {

// The scheduler of tests: every executor is a queue that runs only when the
// test says so, on the test's thread, and the clocks move only when told.
// While it lives its pool() is the default pool. Executors may be posted to
// from any thread (a real backend thread), which runUntil serves.
//
// A test ends its tasks before the scheduler goes (cancel them, then
// runUntilIdle): a task still suspended then is never resumed and its
// coroutine frame leaks, which the sanitizer build reports.
class ManualScheduler {
public:
    ManualScheduler();
    ~ManualScheduler();
    ManualScheduler(const ManualScheduler&) = delete;
    ManualScheduler& operator=(const ManualScheduler&) = delete;

    MainExecutor& main();
    Executor& pool();
    // A new serial executor (an actor's), owned by the scheduler.
    SerialExecutor& makeStrand();
    // Runs runBlocking work as an ordinary job of the scheduler.
    BlockingPool& blocking();

    ManualClocks& clocks() { return clocks_; }
    ManualContinuousClock& continuousClock() { return clocks_.continuous; }
    ManualUptimeClock& uptimeClock() { return clocks_.uptime; }
    ManualWallClock& wallClock() { return clocks_.wall; }

    // Runs every ready job of every executor in post order, including jobs
    // posted meanwhile, until none is left. Returns how many ran.
    std::size_t runUntilIdle();
    // Moves the clocks to each due deadline in turn (running until idle at
    // each), then to now + d.
    void advance(Duration d);
    // The machine sleeps for d: the continuous and wall clocks move, uptime
    // does not.
    void suspend(Duration d);
    // Runs jobs as they come, also from other threads, until `predicate`
    // holds or `realTimeout` of real time passed. Returns whether it held.
    bool runUntil(const std::function<bool()>& predicate, std::chrono::milliseconds realTimeout);

    std::size_t pendingJobCount() const;

private:
    template <class Base>
    class QueueExecutor;
    class InlineBlockingPool;
    struct Entry {
        Executor* executor = nullptr;
        Job job;
    };

    void enqueue(Executor* executor, Job job);
    void moveClocks(Duration d, bool uptimeToo);
    void moveTo(Instant target, bool uptimeToo);

    mutable std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<Entry> queue_;
    ManualClocks clocks_;
    std::unique_ptr<QueueExecutor<MainExecutor>> main_;
    std::unique_ptr<QueueExecutor<SerialExecutor>> pool_;
    std::vector<std::unique_ptr<QueueExecutor<SerialExecutor>>> strands_;
    std::unique_ptr<InlineBlockingPool> blocking_;
    std::unique_ptr<DefaultPoolScope> defaultPoolScope_;
};

} // namespace quillotte
