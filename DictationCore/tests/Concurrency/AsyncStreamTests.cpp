/*
 * Exercises the stream that carries values from a continuation to an awaiting consumer: buffering,
 * direct handover, finishing, cancellation and the loss of handles at either end. The tests yield
 * from the test body and run the consumer as a task on a manual scheduler, so the point at which
 * the consumer wakes is fixed. A termination hook records how each stream ended, and results
 * reported to the producer are compared with the values that were delivered.
 */
#include "DictationCore/Concurrency/AsyncStream.h"
#include "DictationCore/Concurrency/Cancellation.h"
#include "DictationCore/Concurrency/Spawn.h"
#include "TestSupport/Concurrency/ManualScheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillotte {
namespace {

// Collects until next() gives no value, which happens both after a finish and on cancellation. The
// caller therefore gets the values read so far in either case.
Task<std::vector<int>> drain(AsyncStream<int> stream) {
    std::vector<int> values;
    for (;;) {
        std::optional<int> value = co_await stream.next();
        if (!value) break;
        values.push_back(*value);
    }
    co_return values;
}

// One row holds a policy, the result expected from each of three yields, and the values a late
// consumer still receives.
struct BufferingRow {
    const char* name;
    StreamBuffering buffering;
    std::vector<YieldResult> results;
    std::vector<int> delivered;
};

// A dropped result says that some value was lost, not that it was the one just yielded. With
// newest2, 1 and 2 fill the buffer, then 3 pushes out 1 and reports dropped, leaving 2 and 3. With
// oldest1, 1 stays and the new values 2 and 3 are the ones lost.
TEST(AsyncStream, BufferingPoliciesKeepTheRightValues) {
    using R = YieldResult;
    // clang-format off
    const BufferingRow rows[] = {
        {"unbounded", StreamBuffering::unbounded(),        {R::enqueued, R::enqueued, R::enqueued}, {1, 2, 3}},
        {"newest1",   StreamBuffering::bufferingNewest(1), {R::enqueued, R::dropped,  R::dropped},  {3}},
        {"newest2",   StreamBuffering::bufferingNewest(2), {R::enqueued, R::enqueued, R::dropped},  {2, 3}},
        {"oldest1",   StreamBuffering::bufferingOldest(1), {R::enqueued, R::dropped,  R::dropped},  {1}},
        {"newest0",   StreamBuffering::bufferingNewest(0), {R::dropped,  R::dropped,  R::dropped},  {}},
    };
    // clang-format on
    for (const BufferingRow& row : rows) {
        SCOPED_TRACE(row.name);
        ManualScheduler scheduler;
        auto [stream, continuation] = AsyncStream<int>::make(row.buffering);
        std::vector<YieldResult> results;
        for (int i = 1; i <= 3; ++i) results.push_back(continuation.yield(i));
        // Finishing closes the stream to new values but keeps the buffered ones, so the consumer
        // started below still receives them.
        continuation.finish();
        EXPECT_EQ(continuation.yield(4), YieldResult::terminated);
        auto consumer = spawn(scheduler.main(), drain(stream));
        scheduler.runUntilIdle();
        EXPECT_EQ(results, row.results);
        EXPECT_EQ(consumer.finishedValue(), row.delivered);
    }
}

TEST(AsyncStream, AWaitingConsumerGetsTheValueYieldedToIt) {
    ManualScheduler scheduler;
    auto [stream, continuation] = AsyncStream<int>::make(StreamBuffering::bufferingNewest(1));
    auto consumer = spawn(scheduler.main(), drain(stream));
    // Runs the consumer until it is suspended in next(); without this, the first yield would go to
    // the buffer and not to a waiting reader.
    scheduler.runUntilIdle();
    // Yield never runs the consumer: it only posts its resumption.
    EXPECT_EQ(continuation.yield(1), YieldResult::enqueued);
    EXPECT_EQ(scheduler.pendingJobCount(), 1u);
    // 1 went straight to the waiting consumer and takes no buffer space, so 2 fits into the single
    // slot. 3 then replaces 2, and the consumer ends up with 1 and 3.
    EXPECT_EQ(continuation.yield(2), YieldResult::enqueued);
    EXPECT_EQ(continuation.yield(3), YieldResult::dropped);
    continuation.finish();
    scheduler.runUntilIdle();
    EXPECT_EQ(consumer.finishedValue(), (std::vector<int>{1, 3}));
}

TEST(AsyncStream, ConsumerCancelledInNextTerminatesTheStreamAsCancelledOnce) {
    ManualScheduler scheduler;
    auto [stream, continuation] = AsyncStream<int>::make();
    std::vector<StreamTermination> terminations;
    continuation.onTermination([&terminations](StreamTermination t) { terminations.push_back(t); });
    auto consumer = spawn(scheduler.main(), drain(stream));
    EXPECT_EQ(continuation.yield(1), YieldResult::enqueued);
    scheduler.runUntilIdle();
    // The consumer has taken 1 and is waiting again. The hook is called inside cancel() itself, as
    // the check below comes before the scheduler runs.
    consumer.cancel();
    EXPECT_EQ(terminations, std::vector<StreamTermination>{StreamTermination::cancelled});
    scheduler.runUntilIdle();
    EXPECT_EQ(consumer.finishedValue(), std::vector<int>{1});
    EXPECT_EQ(continuation.yield(2), YieldResult::terminated);
    // The stream has already ended as cancelled, so this finish must not call the hook a second
    // time.
    continuation.finish();
    EXPECT_EQ(terminations.size(), 1u);
}

TEST(AsyncStream, FinishDeliversBufferedValuesAndTellsTheHookFinished) {
    ManualScheduler scheduler;
    auto [stream, continuation] = AsyncStream<int>::make();
    std::vector<StreamTermination> terminations;
    continuation.onTermination([&terminations](StreamTermination t) { terminations.push_back(t); });
    continuation.yield(1);
    continuation.yield(2);
    continuation.finish();
    continuation.finish();
    // The hook hears of the finish at once, although two values are still buffered and no consumer
    // exists yet. The second finish has no effect.
    EXPECT_EQ(terminations, std::vector<StreamTermination>{StreamTermination::finished});
    auto consumer = spawn(scheduler.main(), drain(stream));
    scheduler.runUntilIdle();
    EXPECT_EQ(consumer.finishedValue(), (std::vector<int>{1, 2}));
    EXPECT_EQ(terminations.size(), 1u);
}

TEST(AsyncStream, DroppingTheLastContinuationFinishes) {
    ManualScheduler scheduler;
    auto parts = AsyncStream<int>::make();
    auto consumer = spawn(scheduler.main(), drain(parts.stream));
    scheduler.runUntilIdle();
    {
        auto copy = parts.continuation;
        // Clears one of two continuations. The stream must stay open, since the copy still yields
        // 5; leaving the block drops the last one, and that ends the consumer's loop.
        parts.continuation = {};
        copy.yield(5);
    }
    scheduler.runUntilIdle();
    EXPECT_EQ(consumer.finishedValue(), std::vector<int>{5});
}

TEST(AsyncStream, DroppingTheLastStreamHandleTerminatesAsCancelled) {
    auto parts = AsyncStream<std::string>::make();
    std::vector<StreamTermination> terminations;
    parts.continuation.onTermination([&terminations](StreamTermination t) { terminations.push_back(t); });
    parts.continuation.yield("kept until the consumer goes");
    {
        auto copy = parts.stream;
        // One handle exists at every moment of this copy and move back, so the stream must not
        // count as abandoned.
        parts.stream = std::move(copy);
    }
    EXPECT_TRUE(terminations.empty());
    { auto gone = std::move(parts.stream); }
    EXPECT_EQ(terminations, std::vector<StreamTermination>{StreamTermination::cancelled});
    EXPECT_EQ(parts.continuation.yield("late"), YieldResult::terminated);
}

TEST(AsyncStream, ACancelledTaskGetsNoneAtOnce) {
    ManualScheduler scheduler;
    auto [stream, continuation] = AsyncStream<int>::make();
    continuation.yield(1);
    auto consumer = spawn(scheduler.main(), drain(stream));
    // Cancelled before its first run, the consumer gets nothing even though 1 is already buffered.
    // Cancellation takes precedence over waiting values.
    consumer.cancel();
    scheduler.runUntilIdle();
    EXPECT_EQ(consumer.finishedValue(), std::vector<int>{});
    EXPECT_EQ(continuation.yield(2), YieldResult::terminated);
}

// A relay like the engines': a task reads one stream and yields into another;
// the consumer going away cancels the relay through the termination hook.
Task<void> relay(AsyncStream<int> source, AsyncStream<std::string>::Continuation out, std::vector<int>* read) {
    for (;;) {
        std::optional<int> value = co_await source.next();
        if (!value) break;
        read->push_back(*value);
        out.yield(std::to_string(*value));
    }
    // Reached on cancellation too, because next() then gives no value and the loop ends.
    out.finish();
}

TEST(AsyncStream, RelayStopsReadingWhenItsConsumerGoesAway) {
    ManualScheduler scheduler;
    auto source = AsyncStream<int>::make();
    std::vector<int> read;
    // Declared outside the block so the task can still be examined after its consumer's stream is
    // gone.
    std::optional<TaskHandle<void>> relayTask;
    {
        auto updates = AsyncStream<std::string>::make();
        relayTask = spawn(scheduler.pool(), relay(source.stream, updates.continuation, &read));
        TaskHandle<void> handle = *relayTask;
        // The hook holds its own copy of the handle. When the block ends, the last handle of the
        // updates stream goes and the hook cancels the relay, even though the relay still owns a
        // continuation for that stream.
        updates.continuation.onTermination([handle](StreamTermination) { handle.cancel(); });
        source.continuation.yield(1);
        scheduler.runUntilIdle();
    }
    source.stream = AsyncStream<int>::make().stream; // only the relay reads the source now
    scheduler.runUntilIdle();
    EXPECT_TRUE(relayTask->isFinished());
    // The relay's frame held the last handle on the source, so its end terminates the source as
    // well and 2 is refused.
    EXPECT_EQ(source.continuation.yield(2), YieldResult::terminated);
    EXPECT_EQ(read, std::vector<int>{1});
}

} // namespace
} // namespace quillotte
