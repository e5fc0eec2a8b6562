/*
 * Pins down how handles to spawned tasks behave: several waiters can share one result, copies
 * refer to the same task, and dropping a handle leaves its task running. A ManualScheduler
 * supplies the executors and the clock, so spawned work moves only when a test drives it, for
 * instance with runUntilIdle or advance. The small coroutines act as producers and waiters, and
 * the strings they return or log show which path was taken. The last test uses a strand-bound
 * counter to show that a suspended operation does not block the next call.
 */
#include "DictationCore/Concurrency/Cancellation.h"
#include "DictationCore/Concurrency/Hop.h"
#include "DictationCore/Concurrency/Sleep.h"
#include "DictationCore/Concurrency/Spawn.h"
#include "DictationCore/Concurrency/TaskField.h"
#include "TestSupport/Concurrency/ManualScheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillotte {
namespace {

// Cancellation ends the sleep early with an error value, not an exception, so the result tells how
// the task ended: "word" after the full second, "cut" when cancelled.
Task<std::string> slowWord(ContinuousClock* clock) {
    tl::expected<void, Cancelled> slept = co_await sleep(*clock, seconds(1));
    co_return slept ? "word" : "cut";
}

Task<std::string> awaitValue(TaskHandle<std::string> handle) {
    std::string value = co_await handle.value();
    // isCancelled asks about the task running this coroutine, the waiter, and not about the
    // producer behind the handle.
    co_return value + (isCancelled() ? " (waiter cancelled)" : "");
}

TEST(TaskHandle, ValueIsAwaitedBySeveralTasksAndWaiterCancellationDoesNotCutItShort) {
    ManualScheduler scheduler;
    auto producer = spawn(scheduler.main(), slowWord(&scheduler.continuousClock()));
    auto first = spawn(scheduler.main(), awaitValue(producer));
    auto second = spawn(scheduler.makeStrand(), awaitValue(producer));
    scheduler.runUntilIdle();
    // The waiter stays suspended although it is cancelled: value() ends when the producer does,
    // and the producer still has its whole second to sleep.
    second.cancel();
    scheduler.runUntilIdle();
    EXPECT_FALSE(second.isFinished());
    EXPECT_FALSE(producer.isCancelled());

    scheduler.advance(seconds(1));
    EXPECT_EQ(first.finishedValue(), "word");
    EXPECT_EQ(second.finishedValue(), "word (waiter cancelled)");
    // Awaiting a finished task gives its value at once.
    auto late = spawn(scheduler.main(), awaitValue(producer));
    scheduler.runUntilIdle();
    EXPECT_EQ(late.finishedValue(), "word");
}

Task<void> joinThenRecord(TaskHandle<std::string> handle, std::vector<std::string>* log) {
    // join returns once the task has ended, however it ended, so a cancelled producer leads to the
    // log line too.
    co_await handle.join();
    log->push_back("joined");
}

TEST(TaskHandle, JoinWaitsForTheEndAndIdentityIsTheTask) {
    ManualScheduler scheduler;
    std::vector<std::string> log;
    auto producer = spawn(scheduler.main(), slowWord(&scheduler.continuousClock()));
    auto copy = producer;
    auto other = spawn(scheduler.main(), slowWord(&scheduler.continuousClock()));
    EXPECT_TRUE(copy == producer);
    EXPECT_FALSE(other == producer);
    spawnDetached(scheduler.main(), joinThenRecord(producer, &log));
    scheduler.runUntilIdle();
    EXPECT_TRUE(log.empty());
    copy.cancel(); // a copy cancels the same task
    scheduler.runUntilIdle();
    EXPECT_EQ(log, std::vector<std::string>{"joined"});
    EXPECT_EQ(producer.finishedValue(), "cut");
    // This task is still asleep; cancelling and draining lets it end while the scheduler is alive.
    other.cancel();
    scheduler.runUntilIdle();
}

TEST(TaskHandle, DroppingEveryHandleNeitherCancelsNorWaits) {
    ManualScheduler scheduler;
    std::vector<std::string> log;
    // The clock and log come in as parameters, which the coroutine frame copies. Lambda captures
    // would live in the closure, which could be gone before the body starts.
    struct Body {
        static Task<void> run(ContinuousClock* clock, std::vector<std::string>* log) {
            tl::expected<void, Cancelled> slept = co_await sleep(*clock, seconds(1));
            log->push_back(slept ? "slept" : "cancelled");
        }
    };
    { auto dropped = spawn(scheduler.main(), Body::run(&scheduler.continuousClock(), &log)); }
    // The body had not started when its handle went away, so this one call both starts it and
    // carries it to its deadline.
    scheduler.advance(seconds(1));
    EXPECT_EQ(log, std::vector<std::string>{"slept"});
}

TEST(TaskField, SetNeverCancelsTheOldTaskWhileReplaceCancellingDoes) {
    ManualScheduler scheduler;
    ContinuousClock& clock = scheduler.continuousClock();
    TaskField<std::string> field;
    auto first = spawn(scheduler.main(), slowWord(&clock));
    field.set(first);
    auto second = spawn(scheduler.main(), slowWord(&clock));
    field.set(second);
    EXPECT_FALSE(first.isCancelled());
    EXPECT_TRUE(field.holds(second));

    auto third = spawn(scheduler.main(), slowWord(&clock));
    // The displaced task, second, is cancelled here; first was displaced by a plain set and goes
    // on.
    field.replaceCancelling(third);
    EXPECT_TRUE(second.isCancelled());
    EXPECT_FALSE(third.isCancelled());

    field.cancel();
    EXPECT_TRUE(third.isCancelled());
    EXPECT_TRUE(field.holds(third)); // cancel keeps the handle
    field.cancelAndClear();
    EXPECT_FALSE(field.hasTask());

    auto fourth = spawn(scheduler.main(), slowWord(&clock));
    {
        TaskField<std::string> owner;
        owner.set(fourth);
        // The second set after this gives the destructor a handle to drop, so clear and
        // destruction are both covered.
        owner.clear();
        owner.set(fourth);
    } // the owner's destruction cancels nothing
    EXPECT_FALSE(fourth.isCancelled());

    // No body has run until now. The first and fourth sleep out their second; the other two are
    // already cancelled when they reach the sleep and return "cut".
    scheduler.advance(seconds(1));
    EXPECT_EQ(first.finishedValue(), "word");
    EXPECT_EQ(second.finishedValue(), "cut");
    EXPECT_EQ(third.finishedValue(), "cut");
    EXPECT_EQ(fourth.finishedValue(), "word");
}

// An actor: state touched only on its strand; each operation hops there first.
class Counter {
public:
    // Only references are kept, so the executor and clock must outlive the counter, and the
    // counter must outlive its tasks, which reach it through this.
    Counter(SerialExecutor& executor, ContinuousClock& clock) : executor_(executor), clock_(clock) {}

    Task<int> slowIncrement() {
        co_await hop(executor_);
        log.push_back("slow begins");
        tl::expected<void, Cancelled> slept = co_await sleep(clock_, seconds(5));
        (void)slept;
        // The count rises only after the sleep. A read served in between, as in the test below,
        // therefore still gets 0.
        ++count_;
        log.push_back("slow ends");
        co_return count_;
    }

    Task<int> read() {
        co_await hop(executor_);
        log.push_back("read");
        co_return count_;
    }

    std::vector<std::string> log;

private:
    SerialExecutor& executor_;
    ContinuousClock& clock_;
    int count_ = 0;
};

TEST(Actor, ServesAnotherCallWhileOneOperationIsSuspended) {
    ManualScheduler scheduler;
    Counter counter(scheduler.makeStrand(), scheduler.continuousClock());
    auto slow = spawn(scheduler.main(), counter.slowIncrement());
    scheduler.runUntilIdle();
    auto read = spawn(scheduler.main(), counter.read());
    scheduler.runUntilIdle();
    EXPECT_EQ(read.finishedValue(), 0);
    EXPECT_FALSE(slow.isFinished());
    scheduler.advance(seconds(5));
    EXPECT_EQ(slow.finishedValue(), 1);
    EXPECT_EQ(counter.log, (std::vector<std::string>{"slow begins", "read", "slow ends"}));
}

} // namespace
} // namespace quillotte
