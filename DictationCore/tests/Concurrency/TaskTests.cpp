/*
 * Checks the basic contract of tasks: a body starts lazily, an awaited task runs inline, and the
 * awaiter resumes on the executor it was on. Further tests cover sleep, cancellation and priority,
 * which the running code looks up through its current task. The ManualScheduler queues the work
 * and holds the time, so a test can act between spawning a task and its first step, for example to
 * cancel it early. The closing death test covers an exception that escapes a task and ends the
 * process.
 */
#include "DictationCore/Concurrency/Cancellation.h"
#include "DictationCore/Concurrency/Hop.h"
#include "DictationCore/Concurrency/Sleep.h"
#include "DictationCore/Concurrency/Spawn.h"
#include "DictationCore/Concurrency/TaskField.h"
#include "TestSupport/Concurrency/ManualScheduler.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace quillotte {
namespace {

Task<int> answer() { co_return 42; }

Task<int> doubled(Task<int> inner) {
    // Awaiting takes the task as an rvalue, so inner is used up here and must not be awaited
    // again.
    const int value = co_await std::move(inner);
    co_return value * 2;
}

// The string is taken by value because the body starts later than the call; a reference to the
// caller's temporary would dangle by then.
Task<void> record(std::vector<std::string>* log, std::string what) {
    log->push_back(std::move(what));
    co_return;
}

TEST(Task, SpawnedBodyNeverStartsInsideSpawn) {
    ManualScheduler scheduler;
    std::vector<std::string> log;
    auto handle = spawn(scheduler.main(), record(&log, "body"));
    log.push_back("after spawn");
    // The job is only queued so far, so the test's own line gets into the log first.
    EXPECT_FALSE(handle.isFinished());
    scheduler.runUntilIdle();
    EXPECT_EQ(log, (std::vector<std::string>{"after spawn", "body"}));
    EXPECT_TRUE(handle.isFinished());
}

TEST(Task, AwaitedTaskRunsInlineAndGivesItsValue) {
    ManualScheduler scheduler;
    auto handle = spawn(scheduler.main(), doubled(answer()));
    EXPECT_EQ(scheduler.runUntilIdle(), 1u); // one job: no hop between the two coroutines
    EXPECT_EQ(handle.finishedValue(), 84);
}

TEST(Task, AnUnawaitedTaskNeverRuns) {
    ManualScheduler scheduler;
    std::vector<std::string> log;
    {
        // Calling the coroutine only creates it. With no await and no spawn, it is destroyed at
        // the end of the scope before its first line runs.
        Task<void> never = record(&log, "ran");
    }
    scheduler.runUntilIdle();
    EXPECT_TRUE(log.empty());
}

Task<bool> hopThere(Executor* there) {
    co_await hop(*there);
    co_return there->isCurrent();
}

Task<std::vector<bool>> hopAndComeBack(Executor* home, Executor* there) {
    std::vector<bool> seen;
    // The home executor differs from the one the task is spawned on. This proves that the awaiter
    // returns to where it was when it awaited, not to where it started.
    co_await hop(*home);
    const bool wasThere = co_await hopThere(there);
    seen.push_back(wasThere);
    seen.push_back(home->isCurrent());
    seen.push_back(there->isCurrent());
    co_return seen;
}

TEST(Task, AwaiterResumesOnItsOwnExecutorAfterTheBodyHopped) {
    ManualScheduler scheduler;
    SerialExecutor& strand = scheduler.makeStrand();
    auto handle = spawn(scheduler.pool(), hopAndComeBack(&scheduler.main(), &strand));
    scheduler.runUntilIdle();
    // In order: the inner task reached the strand, the awaiter is back on main, and it is no
    // longer on the strand.
    EXPECT_EQ(handle.finishedValue(), (std::vector<bool>{true, true, false}));
}

TEST(Task, OnRunsTheFunctionThereAndReturnsHere) {
    ManualScheduler scheduler;
    SerialExecutor& strand = scheduler.makeStrand();
    struct Seen {
        bool ranOnStrand = false;
        bool backOnMain = false;
        int value = 0;
    } seen;
    struct Body {
        static Task<void> run(Seen* seen, Executor* main, Executor* strand) {
            co_await hop(*main);
            // The function runs on the strand and its result, 7, travels back with the awaiter.
            // Each side records its own executor, so running everything in one place would fail
            // one of the two checks.
            const int value = co_await on(*strand, [seen, strand] {
                seen->ranOnStrand = strand->isCurrent();
                return 7;
            });
            seen->value = value;
            seen->backOnMain = main->isCurrent();
        }
    };
    spawnDetached(scheduler.pool(), Body::run(&seen, &scheduler.main(), &strand));
    scheduler.runUntilIdle();
    EXPECT_TRUE(seen.ranOnStrand);
    EXPECT_TRUE(seen.backOnMain);
    EXPECT_EQ(seen.value, 7);
}

// Hands on the sleep's outcome as the task's value. finishedValue() therefore has two layers: the
// outer one is the task's result, the inner one tells whether the sleep ran to its end.
Task<tl::expected<void, Cancelled>> sleepFor(ContinuousClock* clock, Duration d) {
    tl::expected<void, Cancelled> slept = co_await sleep(*clock, d);
    co_return slept;
}

TEST(Sleep, EndsAtItsDeadlineAndNotBefore) {
    ManualScheduler scheduler;
    auto handle = spawn(scheduler.main(), sleepFor(&scheduler.continuousClock(), seconds(2)));
    // 1999 ms leaves the two-second sleep one millisecond short, and the next step lands exactly
    // on the deadline, which is enough to end it.
    scheduler.advance(milliseconds(1999));
    EXPECT_FALSE(handle.isFinished());
    scheduler.advance(milliseconds(1));
    ASSERT_TRUE(handle.isFinished());
    EXPECT_TRUE(handle.finishedValue()->has_value());
}

TEST(Sleep, CancelledMidSleepEndsWithCancelledAtOnce) {
    ManualScheduler scheduler;
    auto handle = spawn(scheduler.main(), sleepFor(&scheduler.continuousClock(), seconds(60)));
    scheduler.advance(seconds(1));
    handle.cancel();
    scheduler.runUntilIdle();
    ASSERT_TRUE(handle.isFinished());
    EXPECT_FALSE(handle.finishedValue()->has_value());
    // The cancelled sleep must also take its timer off the clock, or 59 seconds later it would
    // still fire for a task that has ended.
    EXPECT_EQ(scheduler.continuousClock().pendingTimerCount(), 0u);
}

TEST(Sleep, AlreadyCancelledTaskDoesNotSleep) {
    ManualScheduler scheduler;
    auto handle = spawn(scheduler.main(), sleepFor(&scheduler.continuousClock(), seconds(60)));
    // The cancel comes before the body's first step, so the sleep finds it on entry and time never
    // has to move.
    handle.cancel();
    scheduler.runUntilIdle();
    ASSERT_TRUE(handle.isFinished());
    EXPECT_FALSE(handle.finishedValue()->has_value());
}

TEST(Sleep, SuspendMovesTheContinuousClockButNotUptime) {
    ManualScheduler scheduler;
    const MonotonicTime uptimeBefore = scheduler.uptimeClock().now();
    auto handle = spawn(scheduler.main(), sleepFor(&scheduler.continuousClock(), seconds(30)));
    // The sleeper's 30 seconds pass entirely while suspended, so its deadline is reached although
    // uptime stands still.
    scheduler.suspend(seconds(30));
    EXPECT_TRUE(handle.isFinished());
    EXPECT_EQ(scheduler.uptimeClock().now(), uptimeBefore);
    scheduler.advance(seconds(1));
    EXPECT_EQ(scheduler.uptimeClock().now(), uptimeBefore.advanced(seconds(1)));
}

// Asks in three ways, with a hop in the middle to show that the task's cancellation is still seen
// after a suspension. checkCancellation reads the other way round from isCancelled: it is true
// while the task may go on.
Task<std::vector<std::string>> cancellationProbe() {
    std::vector<std::string> seen;
    seen.push_back(isCancelled() ? "cancelled" : "running");
    co_await hop(*currentExecutor());
    seen.push_back(checkCancellation() ? "running" : "cancelled");
    seen.push_back(currentStopToken().stop_requested() ? "cancelled" : "running");
    co_return seen;
}

TEST(Cancellation, IsCooperativeAndSeenThroughTheCurrentTask) {
    ManualScheduler scheduler;
    auto handle = spawn(scheduler.main(), cancellationProbe());
    // Cancelling a queued task does not remove it. The body still runs to its end and has to look
    // for the cancellation itself.
    handle.cancel();
    EXPECT_TRUE(handle.isCancelled());
    scheduler.runUntilIdle();
    EXPECT_EQ(handle.finishedValue(), (std::vector<std::string>{"cancelled", "cancelled", "cancelled"}));
    EXPECT_FALSE(isCancelled()); // outside any task
}

TEST(Cancellation, SpawnDoesNotInheritTheSpawnersCancellation) {
    ManualScheduler scheduler;
    struct Body {
        static Task<bool> inner() { co_return isCancelled(); }
        static Task<TaskHandle<bool>> outer(Executor* main) {
            // The spawner is already cancelled when it gets here, yet the child starts with a
            // clean state of its own.
            TaskHandle<bool> child = spawn(*main, inner());
            co_return child;
        }
    };
    auto outer = spawn(scheduler.main(), Body::outer(&scheduler.main()));
    outer.cancel();
    scheduler.runUntilIdle();
    ASSERT_TRUE(outer.isFinished());
    TaskHandle<bool> child = *outer.finishedValue();
    EXPECT_FALSE(child.isCancelled());
    EXPECT_EQ(child.finishedValue(), false);
}

// The child is spawned without a priority, so it resolves inherit to utility, taken from its
// spawner. The plain task has no spawning task to inherit from and ends up with medium.
TEST(Priority, InheritTakesTheSpawnersPriority) {
    ManualScheduler scheduler;
    struct Body {
        static Task<Priority> probe() { co_return resolvedPriority(Priority::inherit); }
        static Task<Priority> outer(Executor* main) {
            TaskHandle<Priority> child = spawn(*main, probe());
            const Priority p = co_await child.value();
            co_return p;
        }
    };
    auto handle = spawn(scheduler.main(), Body::outer(&scheduler.main()), Priority::utility);
    auto plain = spawn(scheduler.main(), Body::probe());
    scheduler.runUntilIdle();
    EXPECT_EQ(handle.finishedValue(), Priority::utility);
    EXPECT_EQ(plain.finishedValue(), Priority::medium);
}

} // namespace
} // namespace quillotte

namespace quillotte {
namespace {

struct StoreFull : std::runtime_error {
    StoreFull() : std::runtime_error("no room for the batch") {}
};

// The co_return is never reached, but it makes this function a coroutine. Without it the throw
// would happen at the call, before any task existed.
Task<void> throwsFromTask() {
    throw StoreFull();
    co_return;
}

TEST(TaskDeathTest, AnExceptionLeavingATaskIsNamedBeforeTheProcessEnds) {
    // The threadsafe style runs the test binary afresh for the child process instead of continuing
    // from a bare fork, which matters when other threads may exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The body runs in a child process, whose error output must match the pattern. The .* in it
    // leaves room for the anonymous namespace in the printed type name.
    EXPECT_DEATH(
        {
            ManualScheduler scheduler;
            spawnDetached(scheduler.main(), throwsFromTask());
            scheduler.runUntilIdle();
        },
        "unhandled exception quillotte::.*StoreFull: no room for the batch");
}

} // namespace
} // namespace quillotte
