/*
 * Tests the correction event bus through the streams that events() hands out: who receives which
 * events, and when a subscriber stops being counted. Coroutines run on a ManualScheduler, so a
 * spawned reader must be driven with runUntilIdle before its result is looked at.
 */
#include "DictationData/History/CorrectionEventBus.h"
#include "DictationData/tests/support/StoreRun.h"

#include "DictationCore/Concurrency/Spawn.h"
#include "TestSupport/Concurrency/ManualScheduler.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

// Only the final text differs by choice, and the identifier is random, so the tests tell events
// apart by text.
CorrectionEvent event(std::string finalText) {
    return CorrectionEvent{Uuid::random(), Date{1000}, "inserted", std::move(finalText), "org.kde.kate", "Mac"};
}

std::vector<std::string> texts(const std::vector<CorrectionEvent>& events) {
    std::vector<std::string> out;
    for (const auto& e : events) out.push_back(e.finalText);
    return out;
}

// Stops early when the stream ends, returning what it has so far; a cancelled reader thus finishes
// with an empty list.
Task<std::vector<CorrectionEvent>> take(AsyncStream<CorrectionEvent> stream, int count) {
    std::vector<CorrectionEvent> seen;
    while (static_cast<int>(seen.size()) < count) {
        std::optional<CorrectionEvent> next = co_await stream.next();
        if (!next) break;
        seen.push_back(std::move(*next));
    }
    co_return seen;
}

class Bus : public ::testing::Test {
protected:
    ManualScheduler scheduler;
    // Must stay below scheduler: members are initialised in declaration order, and this one takes
    // its strand from it.
    std::shared_ptr<CorrectionEventBus> bus = CorrectionEventBus::make(scheduler.makeStrand());

    template <class T>
    T run(Task<T> task) {
        return testing::runTask(scheduler, std::move(task));
    }
    void publish(const char* text) { run(bus->publish(event(text))); }
    std::size_t subscribers() { return run(bus->subscriberCountForTesting()); }
};

TEST_F(Bus, EverySubscriberGetsWhatIsPublishedAfterItSubscribedInOrder) {
    publish("before anyone listened");
    auto first = run(bus->events());
    publish("one");
    auto second = run(bus->events());
    publish("two");
    // All events are published before any reader is spawned, so each stream has to hold them until
    // read. The first subscribed ahead of "one" and expects three, the second expects two.
    publish("three");
    auto a = spawn(scheduler.main(), take(first, 3));
    auto b = spawn(scheduler.main(), take(second, 2));
    scheduler.runUntilIdle();
    ASSERT_TRUE(a.isFinished() && b.isFinished());
    EXPECT_EQ(texts(*a.finishedValue()), (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(texts(*b.finishedValue()), (std::vector<std::string>{"two", "three"}));
}

TEST_F(Bus, ASubscriptionThatEndsLeavesTheTableAndTheOthersGoOn) {
    auto staying = run(bus->events());
    {
        auto leaving = run(bus->events());
        auto waiting = spawn(scheduler.main(), take(leaving, 1));
        // Lets the reader reach its wait on the empty stream, so that the cancel ends a pending
        // next().
        scheduler.runUntilIdle();
        waiting.cancel();
        scheduler.runUntilIdle();
        ASSERT_TRUE(waiting.isFinished());
        EXPECT_TRUE(waiting.finishedValue()->empty());
    }
    EXPECT_EQ(subscribers(), 1u);
    publish("after");
    auto got = spawn(scheduler.main(), take(staying, 1));
    scheduler.runUntilIdle();
    EXPECT_EQ(texts(*got.finishedValue()), (std::vector<std::string>{"after"}));
    // A stream the subscriber simply drops goes the same way.
    { auto dropped = run(bus->events()); }
    // Runs whatever the drop has queued before the count is taken; only the staying subscriber
    // should be left.
    scheduler.runUntilIdle();
    EXPECT_EQ(subscribers(), 1u);
}

TEST_F(Bus, PublishingWithoutSubscribersDoesNothing) {
    publish("nobody");
    EXPECT_EQ(subscribers(), 0u);
}

} // namespace
} // namespace quillotte
