// Tests with real threads: each waits through ManualScheduler::runUntil with
// a short real timeout, never by sleeping.
#include "DictationCore/Concurrency/AsyncStream.h"
#include "DictationCore/Concurrency/BlockingPool.h"
#include "DictationCore/Concurrency/Hop.h"
#include "DictationCore/Concurrency/RunBlocking.h"
#include "DictationCore/Concurrency/RunWithDeadline.h"
#include "DictationCore/Concurrency/SharedPool.h"
#include "DictationCore/Concurrency/Sleep.h"
#include "DictationCore/Concurrency/Spawn.h"
#include "DictationCore/Concurrency/Strand.h"
#include "DictationCore/Concurrency/SystemClocks.h"
#include "DictationCore/Concurrency/ThreadExecutor.h"
#include "TestSupport/Concurrency/ManualScheduler.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stop_token>
#include <thread>

namespace quillotte {
namespace {

// An upper bound for a stuck test, not a delay: a wait ends as soon as its condition holds.
constexpr std::chrono::milliseconds realTimeout{5000};

// Blocks a pool thread until a stop is requested. The flag tells the test that the work has really
// begun.
Task<bool> waitForStop(BlockingPool* pool, std::atomic<bool>* started) {
    bool stopped = co_await runBlocking(*pool, [started](std::stop_token token) {
        std::mutex mutex;
        std::condition_variable_any cv;
        std::unique_lock lock(mutex);
        started->store(true);
        // The predicate is always false, so only the stop token can end this wait. The wait then
        // returns the predicate's false, and the second operand turns a requested stop into true.
        return cv.wait(lock, token, [] { return false; }) || token.stop_requested();
    });
    co_return stopped;
}

TEST(RunBlocking, TheStopTokenIsRequestedWhenTheAwaitingTaskIsCancelled) {
    ManualScheduler scheduler;
    BlockingPool pool;
    std::atomic<bool> started{false};
    auto handle = spawn(scheduler.main(), waitForStop(&pool, &started));
    // Cancelling before this point could find the work not yet started, and the test is about
    // stopping work that is already blocked.
    ASSERT_TRUE(scheduler.runUntil([&] { return started.load(); }, realTimeout));
    EXPECT_FALSE(handle.isFinished());
    handle.cancel();
    ASSERT_TRUE(scheduler.runUntil([&] { return handle.isFinished(); }, realTimeout));
    EXPECT_EQ(handle.finishedValue(), true);
}

Task<int> blockingSum(BlockingPool* pool, Executor* main, bool* resumedOnMain) {
    // Starts from the main executor, so the flag set after the blocking call shows that the
    // coroutine came back to where it awaited.
    co_await hop(*main);
    // Returns -1 if the stop was requested before the work began and 3 otherwise.
    int sum = co_await runBlocking(*pool, [](std::stop_token token) { return token.stop_requested() ? -1 : 1 + 2; });
    *resumedOnMain = main->isCurrent();
    co_return sum;
}

TEST(RunBlocking, OnTheManualSchedulerRunsAsAJobAndSeesAnEarlierCancel) {
    ManualScheduler scheduler;
    bool resumedOnMain = false;
    auto plain = spawn(scheduler.main(), blockingSum(&scheduler.blocking(), &scheduler.main(), &resumedOnMain));
    scheduler.runUntilIdle();
    EXPECT_EQ(plain.finishedValue(), 3);
    EXPECT_TRUE(resumedOnMain);

    auto cancelled = spawn(scheduler.main(), blockingSum(&scheduler.blocking(), &scheduler.main(), &resumedOnMain));
    // No job has run yet, so the token is already stopped when the work starts. The work is still
    // run, not skipped, and reports -1.
    cancelled.cancel();
    scheduler.runUntilIdle();
    EXPECT_EQ(cancelled.finishedValue(), -1);
}

// An actor on its own thread, called from a strand of a real pool.
class Store {
public:
    // Only a reference is kept, so the executor must outlive the store.
    explicit Store(ThreadExecutor& executor) : executor_(executor) {}
    Task<bool> write(int v) {
        // Both methods hop before they touch the values. That confines the vector to one thread
        // and takes the place of a mutex, so a new method needs the same hop first.
        co_await hop(executor_);
        values_.push_back(v);
        co_return executor_.isCurrent();
    }
    Task<std::vector<int>> all() {
        co_await hop(executor_);
        // The copy is made while still on the store's thread, so the caller never reads the shared
        // vector.
        co_return values_;
    }

private:
    ThreadExecutor& executor_;
    std::vector<int> values_;
};

Task<std::vector<int>> writeThree(Store* store, Executor* strand) {
    co_await hop(*strand);
    for (int i = 1; i <= 3; ++i) {
        bool onStoreThread = co_await store->write(i);
        // Checks both directions: the write ran on the store's thread, and the await resumed on
        // the strand. An empty result marks a failure of either.
        if (!onStoreThread || !strand->isCurrent()) co_return std::vector<int>{};
    }
    std::vector<int> values = co_await store->all();
    co_return values;
}

TEST(RealExecutors, ThreadExecutorAndStrandOnASharedPool) {
    ManualScheduler scheduler;
    SharedPool pool(4);
    // Declared after the pool it refers to, so it is destroyed first; the store and its thread
    // follow the same order.
    Strand strand(pool);
    ThreadExecutor storeThread("store");
    Store store(storeThread);
    auto handle = spawn(pool, writeThree(&store, &strand));
    ASSERT_TRUE(scheduler.runUntil([&] { return handle.isFinished(); }, realTimeout));
    EXPECT_EQ(handle.finishedValue(), (std::vector<int>{1, 2, 3}));
}

TEST(RealExecutors, StrandRunsOneJobAtATimeInPostOrder) {
    SharedPool pool(4);
    Strand strand(pool);
    std::atomic<int> inside{0};
    std::atomic<bool> overlapped{false};
    // A plain vector without a lock, which is sound only if the strand never runs two jobs at
    // once.
    std::vector<int> order;
    std::atomic<int> done{0};
    constexpr int jobs = 500;
    for (int i = 0; i < jobs; ++i) {
        strand.post([&, i] {
            // A count other than 0 on entry means another job is still between its add and its
            // subtract.
            if (inside.fetch_add(1) != 0) overlapped = true;
            order.push_back(i);
            inside.fetch_sub(1);
            done.fetch_add(1);
        });
    }
    ManualScheduler scheduler;
    // The atomic counter reaches 500 only after every push, so the vector can be read from this
    // thread afterwards.
    ASSERT_TRUE(scheduler.runUntil([&] { return done.load() == jobs; }, realTimeout));
    EXPECT_FALSE(overlapped);
    for (int i = 0; i < jobs; ++i) ASSERT_EQ(order[i], i);
}

Task<tl::expected<void, Cancelled>> sleepOn(ContinuousClock* clock, Duration d) {
    tl::expected<void, Cancelled> slept = co_await sleep(*clock, d);
    co_return slept;
}

TEST(SystemClocks, TimerfdTimersFireAndCancelOnTheRealClock) {
    ManualScheduler scheduler;
    SystemContinuousClock clock;
    const Instant start = clock.now();
    auto shortSleep = spawn(scheduler.main(), sleepOn(&clock, milliseconds(20)));
    // An hour is far beyond the test's timeout, so this sleep can finish in time only through the
    // cancel below.
    auto longSleep = spawn(scheduler.main(), sleepOn(&clock, seconds(3600)));
    ASSERT_TRUE(scheduler.runUntil([&] { return shortSleep.isFinished(); }, realTimeout));
    // The finished value is an optional around the sleep's own result. Here the inner result must
    // be a success, and for the cancelled sleep an error.
    EXPECT_TRUE(shortSleep.finishedValue()->has_value());
    EXPECT_GE(clock.now() - start, milliseconds(20));
    longSleep.cancel();
    ASSERT_TRUE(scheduler.runUntil([&] { return longSleep.isFinished(); }, realTimeout));
    EXPECT_FALSE(longSleep.finishedValue()->has_value());

    SystemUptimeClock uptime;
    const MonotonicTime a = uptime.now();
    // Two readings may be equal, so the clock is required only not to go backwards.
    EXPECT_LE(a, uptime.now());
}

TEST(SystemClocks, ATimerBeyondTheClocksRangeDoesNotFireAtOnce) {
    ManualScheduler scheduler;
    // With external driving the test processes expired timers itself, so it need not wait for real
    // time to pass.
    SystemContinuousClock clock(SystemContinuousClock::TimerDriving::external);
    int fired = 0;
    // Some 31 billion years: its nanoseconds do not fit in 64 bits.
    const TimerId far = clock.scheduleAt(clock.now() + seconds(1'000'000'000'000'000'000), scheduler.main(),
                                         [&fired] { ++fired; });
    clock.processExpiredTimers();
    scheduler.runUntilIdle();
    EXPECT_EQ(fired, 0);
    clock.cancelTimer(far);
}

// Ignores its stop token and ends only when the test sets the flag, standing in for work that
// cancellation cannot interrupt.
Task<tl::expected<int, Cancelled>> stubborn(BlockingPool* pool, std::atomic<bool>* release) {
    int v = co_await runBlocking(*pool, [release](std::stop_token) {
        while (!release->load()) std::this_thread::yield();
        return 7;
    });
    co_return v;
}

TEST(SystemClocks, DeadlineRaceOnRealThreadsWaitsForTheLoser) {
    ManualScheduler scheduler;
    SharedPool pool(2);
    DefaultPoolScope realPool(pool);
    SystemContinuousClock clock;
    BlockingPool blocking;
    std::atomic<bool> release{false};
    // A static function receives its arguments as parameters, which live in the coroutine frame.
    // Captures of a temporary lambda would be gone once the lambda was destroyed.
    struct Body {
        static Task<tl::expected<int, DeadlineError<Cancelled>>> run(ContinuousClock* clock, BlockingPool* blocking,
                                                                     std::atomic<bool>* release) {
            tl::expected<int, DeadlineError<Cancelled>> r =
                co_await runWithDeadline(*clock, milliseconds(10), stubborn(blocking, release));
            co_return r;
        }
    };
    const Instant start = clock.now();
    auto handle = spawn(scheduler.main(), Body::run(&clock, &blocking, &release));
    // The limit passes, but the race cannot end while the operation runs.
    ASSERT_TRUE(scheduler.runUntil([&] { return clock.now() - start > milliseconds(50); }, realTimeout));
    EXPECT_FALSE(handle.isFinished());
    // The operation now returns 7, yet the result stays a timeout, because the limit passed first.
    release = true;
    ASSERT_TRUE(scheduler.runUntil([&] { return handle.isFinished(); }, realTimeout));
    const auto result = *handle.finishedValue();
    ASSERT_FALSE(result);
    EXPECT_TRUE(std::holds_alternative<TimedOut>(result.error()));
}

} // namespace
} // namespace quillotte
