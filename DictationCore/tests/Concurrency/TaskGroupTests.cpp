/*
 * Tests structured concurrency on a manual clock: groups of child tasks, and the race between an
 * operation and a deadline. Coroutines append to a shared log as they end, and the tests advance
 * the clock in steps and compare the log with the state of the outer task. The common rule is that
 * neither a group nor a race completes while one of its children still runs, even when the result
 * is already settled.
 */
#include "DictationCore/Concurrency/Cancellation.h"
#include "DictationCore/Concurrency/Hop.h"
#include "DictationCore/Concurrency/RunWithDeadline.h"
#include "DictationCore/Concurrency/Sleep.h"
#include "DictationCore/Concurrency/Spawn.h"
#include "DictationCore/Concurrency/TaskGroup.h"
#include "TestSupport/Concurrency/ManualScheduler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace quillotte {
namespace {

// Shared by pointer between the test and its coroutines, so it has to outlive the scheduled tasks.
struct Log {
    std::vector<std::string> lines;
};

// Returns its value even when the sleep was cancelled, so the log line is what tells the two
// endings apart.
Task<int> child(ContinuousClock* clock, Duration wait, int value, Log* log) {
    tl::expected<void, Cancelled> slept = co_await sleep(*clock, wait);
    log->lines.push_back(std::to_string(value) + (slept ? " done" : " cancelled"));
    co_return value;
}

// The children are added as 3, 1, 2, so the order of finishing differs from the order of adding.
// The body takes only the first result, 1, and returns while two children are asleep.
Task<int> firstOfThree(TaskGroup<int>& group, ContinuousClock* clock, Log* log) {
    group.add(child(clock, seconds(3), 3, log));
    group.add(child(clock, seconds(1), 1, log));
    group.add(child(clock, seconds(2), 2, log));
    std::optional<int> first = co_await group.next();
    log->lines.push_back("body returns");
    co_return first.value_or(-1);
}

TEST(TaskGroup, CompletesOnlyAfterEveryChildEnded) {
    ManualScheduler scheduler;
    Log log;
    auto handle = spawn(scheduler.main(),
                        withTaskGroup<int>(&firstOfThree, &scheduler.continuousClock(), &log));
    scheduler.advance(seconds(1));
    // After one second the body has returned, but the group's task stays unfinished until the last
    // child ends at three seconds. Returning does not cancel the others, as they later log "done".
    EXPECT_EQ(log.lines, (std::vector<std::string>{"1 done", "body returns"}));
    EXPECT_FALSE(handle.isFinished());
    scheduler.advance(seconds(1));
    EXPECT_FALSE(handle.isFinished());
    scheduler.advance(seconds(1));
    EXPECT_EQ(handle.finishedValue(), 1);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"1 done", "body returns", "2 done", "3 done"}));
}

// next() gives no value once there are no children left to wait for, which ends the loop.
Task<std::vector<int>> collectAll(TaskGroup<int>& group, ContinuousClock* clock, Log* log) {
    group.add(child(clock, seconds(2), 2, log));
    group.add(child(clock, seconds(1), 1, log));
    std::vector<int> values;
    for (;;) {
        std::optional<int> next = co_await group.next();
        if (!next) break;
        values.push_back(*next);
    }
    co_return values;
}

TEST(TaskGroup, NextGivesChildrenInFinishingOrderThenNone) {
    ManualScheduler scheduler;
    Log log;
    auto handle = spawn(scheduler.main(),
                        withTaskGroup<int>(&collectAll, &scheduler.continuousClock(), &log));
    // One step passes both deadlines, and the child due at one second is still delivered before
    // the one due at two.
    scheduler.advance(seconds(2));
    EXPECT_EQ(handle.finishedValue(), (std::vector<int>{1, 2}));
}

TEST(TaskGroup, ChildrenInheritTheOwnersCancellation) {
    ManualScheduler scheduler;
    Log log;
    auto handle = spawn(scheduler.main(),
                        withTaskGroup<int>(&firstOfThree, &scheduler.continuousClock(), &log));
    // Lets the body and its children reach their waits, so the cancel meets sleeping children.
    scheduler.runUntilIdle();
    handle.cancel();
    scheduler.runUntilIdle();
    ASSERT_TRUE(handle.isFinished());
    ASSERT_EQ(log.lines.size(), 4u);
    // The order among the three children is left open by sorting, but the body's line must come
    // after all of them.
    std::vector<std::string> children(log.lines.begin(), log.lines.begin() + 3);
    std::sort(children.begin(), children.end());
    EXPECT_EQ(children, (std::vector<std::string>{"1 cancelled", "2 cancelled", "3 cancelled"}));
    EXPECT_EQ(log.lines.back(), "body returns");
}

// Hops itself, then reports whether it runs on the executor it asked for.
Task<bool> childOnExecutor(Executor* executor) {
    co_await hop(*executor);
    co_return executor->isCurrent();
}

Task<std::vector<bool>> childrenWhereTheyHop(TaskGroup<bool>& group, Executor* strand) {
    group.add(childOnExecutor(strand));
    std::vector<bool> seen;
    std::optional<bool> onStrand = co_await group.next();
    seen.push_back(onStrand.value_or(false));
    co_return seen;
}

TEST(TaskGroup, ChildrenStartOnThePoolAndRunWhereTheyHop) {
    ManualScheduler scheduler;
    SerialExecutor& strand = scheduler.makeStrand();
    // The cast gives the argument the pointer type that the body function takes.
    auto handle = spawn(scheduler.main(), withTaskGroup<bool>(&childrenWhereTheyHop, static_cast<Executor*>(&strand)));
    scheduler.runUntilIdle();
    EXPECT_EQ(handle.finishedValue(), std::vector<bool>{true});
}

// The deadline race.

enum class OpError { failed };

// Ends normally whether or not the sleep was cancelled, so whoever joins it has no error to
// handle.
Task<void> plainSleep(ContinuousClock* clock, Duration d) {
    tl::expected<void, Cancelled> slept = co_await sleep(*clock, d);
    (void)slept;
}

// Configurable operation for the races. A zero duration skips every await, so it completes the
// first time it runs.
Task<tl::expected<std::string, OpError>> operation(ContinuousClock* clock, Duration takes, bool fails,
                                                   bool ignoresCancel, Log* log) {
    if (takes > Duration::zero()) {
        if (ignoresCancel) {
            // Work the caller's cancellation cannot reach, as a stubborn engine call.
            auto work = spawn(*currentExecutor(), plainSleep(clock, takes));
            co_await work.join();
        } else {
            tl::expected<void, Cancelled> slept = co_await sleep(*clock, takes);
            if (!slept) {
                log->lines.push_back("operation cancelled");
                // A cancelled operation reports the same error as one that fails by itself. On a
                // timeout the race must therefore report the limit, not this error.
                co_return tl::make_unexpected(OpError::failed);
            }
        }
    }
    log->lines.push_back("operation ended");
    if (fails) co_return tl::make_unexpected(OpError::failed);
    co_return std::string("value");
}

using Raced = tl::expected<std::string, DeadlineError<OpError>>;

// The line is logged after the race has returned, so its place in the log shows whether the
// operation ended before it.
Task<Raced> race(ContinuousClock* clock, Duration limit, Task<tl::expected<std::string, OpError>> op, Log* log) {
    Raced result = co_await runWithDeadline(*clock, limit, std::move(op));
    log->lines.push_back("race returned");
    co_return result;
}

// The error is either a timeout or the operation's own error, and a success counts as neither.
bool isTimedOut(const Raced& r) { return !r && std::holds_alternative<TimedOut>(r.error()); }

TEST(RunWithDeadline, OperationThatWinsGivesItsValueAndTheSleeperIsCancelled) {
    ManualScheduler scheduler;
    Log log;
    auto& clock = scheduler.continuousClock();
    auto handle = spawn(scheduler.main(),
                        race(&clock, seconds(5), operation(&clock, milliseconds(4999), false, false, &log), &log));
    // One millisecond before the limit of five seconds, so the sleeper's timer is still set when
    // the operation wins. The empty timer count below shows that it was withdrawn.
    scheduler.advance(milliseconds(4999));
    ASSERT_TRUE(handle.isFinished());
    EXPECT_EQ(*handle.finishedValue(), Raced("value"));
    EXPECT_EQ(clock.pendingTimerCount(), 0u);
}

TEST(RunWithDeadline, OperationErrorBeforeTheLimitIsPassedThrough) {
    ManualScheduler scheduler;
    Log log;
    auto& clock = scheduler.continuousClock();
    auto handle =
        spawn(scheduler.main(), race(&clock, seconds(5), operation(&clock, seconds(1), true, false, &log), &log));
    // Four seconds remain, so the operation's own error settles the race and comes out unchanged.
    scheduler.advance(seconds(1));
    ASSERT_TRUE(handle.isFinished());
    const Raced result = *handle.finishedValue();
    ASSERT_FALSE(result);
    EXPECT_TRUE(std::holds_alternative<OpError>(result.error()));
}

TEST(RunWithDeadline, TimesOutAtTheLimitOnceTheCancelledOperationEnded) {
    ManualScheduler scheduler;
    Log log;
    auto& clock = scheduler.continuousClock();
    auto handle =
        spawn(scheduler.main(), race(&clock, seconds(5), operation(&clock, seconds(60), false, false, &log), &log));
    scheduler.advance(milliseconds(4999));
    EXPECT_FALSE(handle.isFinished());
    // Exactly 5000 ms have now passed, so the limit itself already counts as too late.
    scheduler.advance(milliseconds(1));
    ASSERT_TRUE(handle.isFinished());
    EXPECT_TRUE(isTimedOut(*handle.finishedValue()));
    EXPECT_EQ(log.lines, (std::vector<std::string>{"operation cancelled", "race returned"}));
}

TEST(RunWithDeadline, AnOperationIgnoringCancellationDelaysTheTimeOutUntilItEnds) {
    ManualScheduler scheduler;
    Log log;
    auto& clock = scheduler.continuousClock();
    auto handle =
        spawn(scheduler.main(), race(&clock, seconds(2), operation(&clock, seconds(10), false, true, &log), &log));
    scheduler.advance(seconds(2));
    EXPECT_FALSE(handle.isFinished());
    // The operation succeeds at ten seconds, but its value is discarded because the limit passed
    // at two.
    scheduler.advance(seconds(8));
    ASSERT_TRUE(handle.isFinished());
    EXPECT_TRUE(isTimedOut(*handle.finishedValue()));
    EXPECT_EQ(log.lines, (std::vector<std::string>{"operation ended", "race returned"}));
}

TEST(RunWithDeadline, ZeroLimitTimesOutUnlessTheOperationAlreadyFinished) {
    ManualScheduler scheduler;
    Log log;
    auto& clock = scheduler.continuousClock();
    // With a zero limit the outcome depends on whether the operation needs to wait at all. This
    // one never suspends and keeps its value; the next one sleeps for a second and loses.
    auto instant = spawn(scheduler.main(), race(&clock, Duration::zero(), operation(&clock, Duration::zero(), false, false, &log), &log));
    auto slow = spawn(scheduler.main(), race(&clock, Duration::zero(), operation(&clock, seconds(1), false, false, &log), &log));
    scheduler.runUntilIdle();
    EXPECT_EQ(*instant.finishedValue(), Raced("value"));
    EXPECT_TRUE(isTimedOut(*slow.finishedValue()));
}

TEST(RunWithDeadline, CallerCancellationEndsTheSleeperWithCancelled) {
    ManualScheduler scheduler;
    Log log;
    auto& clock = scheduler.continuousClock();
    auto handle =
        spawn(scheduler.main(), race(&clock, seconds(5), operation(&clock, seconds(60), false, false, &log), &log));
    scheduler.advance(seconds(1));
    // At one second neither side is due, so only the cancel can end the race. It must come out as
    // an error, but not as a timeout.
    handle.cancel();
    scheduler.runUntilIdle();
    ASSERT_TRUE(handle.isFinished());
    const Raced result = *handle.finishedValue();
    ASSERT_FALSE(result);
    // Both children end on the cancel; the operation's own error came first here.
    EXPECT_FALSE(std::holds_alternative<TimedOut>(result.error()));
    // Both the operation's timer at 60 seconds and the sleeper's at 5 seconds have been removed.
    EXPECT_EQ(clock.pendingTimerCount(), 0u);
}

} // namespace
} // namespace quillotte
