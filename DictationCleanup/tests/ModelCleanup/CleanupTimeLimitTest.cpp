/*
 * Checks how a race between an operation and a time limit ends, using fake time from a
 * ManualScheduler. The operation sleeps, then answers or fails, and notes in a Probe whether it
 * was told to stop. A time-out is a value inside the outcome, while the operation's own failure is
 * the outcome's error, so the tests first check that there is an outcome and then which kind it
 * is.
 */
#include "DictationCleanup/ModelCleanup/CleanupTimeLimit.h"

#include "DictationCleanup/tests/support/RunTask.h"
#include "DictationCore/Concurrency/Cancellation.h"

#include <gtest/gtest.h>

#include <atomic>

namespace quillotte {
namespace {

// Written by the operation, possibly after the race has already answered, so it has to outlive the
// operation.
struct Probe {
    bool sawCancellation = false;
    bool finished = false;
};

// Answers `value` (or fails with it when negative) after `delay`, noting
// whether it was asked to stop.
Task<tl::expected<int, std::string>> operation(ContinuousClock* clock, Duration delay, int value, Probe* probe) {
    // A cancelled sleep returns early with an error, and the code below still runs.
    tl::expected<void, Cancelled> slept = co_await sleep(*clock, delay);
    // The second test catches a stop that arrives when the sleep has already ended normally.
    probe->sawCancellation = !slept || isCancelled();
    probe->finished = true;
    if (value < 0) co_return tl::unexpected(std::string("broken"));
    co_return value;
}

using Outcome = tl::expected<TimedOutcome<int>, std::string>;

Task<Outcome> race(ContinuousClock* clock, Duration limit, Duration delay, int value, Probe* probe) {
    Outcome outcome = co_await CleanupTimeLimit::race<int, std::string>(limit, *clock,
                                                                       operation(clock, delay, value, probe));
    co_return outcome;
}

TEST(CleanupTimeLimit, AnEarlyAnswerWins) {
    ManualScheduler s;
    Probe probe;
    const Outcome outcome = testing::runToEnd(s, race(&s.continuousClock(), seconds(2), seconds(1), 7, &probe));
    ASSERT_TRUE(outcome);
    ASSERT_TRUE(outcome->result());
    EXPECT_EQ(*outcome->result(), 7);
    EXPECT_FALSE(probe.sawCancellation);
}

TEST(CleanupTimeLimit, AnEarlyFailureIsTheRacesOwnError) {
    ManualScheduler s;
    Probe probe;
    EXPECT_EQ(testing::runToEnd(s, race(&s.continuousClock(), seconds(2), seconds(1), -1, &probe)),
              tl::unexpected(std::string("broken")));
}

TEST(CleanupTimeLimit, ASlowOperationIsToldToStop) {
    ManualScheduler s;
    Probe probe;
    const Instant start = s.continuousClock().now();
    const Outcome outcome = testing::runToEnd(s, race(&s.continuousClock(), seconds(2), seconds(30), 7, &probe));
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome->isTimedOut());
    // The race answers near its 2 second limit instead of waiting out the 30 second sleep.
    EXPECT_LT(s.continuousClock().now() - start, seconds(3));
    // Lets the losing operation wind down, as the race does not promise that it has ended by now.
    s.runUntilIdle();
    EXPECT_TRUE(probe.finished);
    EXPECT_TRUE(probe.sawCancellation);
}

TEST(CleanupTimeLimit, ACancelledCallerGetsTheLimitAndStopsBoth) {
    ManualScheduler s;
    Probe probe;
    // Spawned by hand, because the test needs a handle it can cancel halfway, 500 ms into the
    // limit.
    auto handle = spawn(s.main(), race(&s.continuousClock(), seconds(2), seconds(30), 7, &probe));
    s.advance(milliseconds(500));
    handle.cancel();
    s.runUntilIdle();
    ASSERT_TRUE(handle.isFinished());
    const Outcome outcome = *handle.finishedValue();
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome->isTimedOut());
    EXPECT_TRUE(probe.sawCancellation);
}

TEST(CleanupTimeLimit, AnAnswerInTheSameInstantAsTheLimitIsKept) {
    ManualScheduler s;
    Probe probe;
    // Both sleeps fall due at 2 seconds, and the answer must not be lost to the limit.
    const Outcome outcome = testing::runToEnd(s, race(&s.continuousClock(), seconds(2), seconds(2), 7, &probe));
    ASSERT_TRUE(outcome);
    ASSERT_TRUE(outcome->result()) << "the first event decides";
    EXPECT_EQ(*outcome->result(), 7);
}

} // namespace
} // namespace quillotte
