/*
 * Covers observable values, one-shot tracking of reads, and two ways of tying an object's lifetime
 * to executors and tasks. The observable tests compare notification counts under different rules
 * for what counts as a change, and the tracking tests show that a callback fires before the new
 * value is stored. The lifetime tests use the manual scheduler to choose when a last reference is
 * dropped and on which executor cleanup then runs.
 */
#include "DictationCore/Concurrency/MainConfined.h"
#include "DictationCore/Concurrency/Observable.h"
#include "DictationCore/Concurrency/Sleep.h"
#include "DictationCore/Concurrency/Spawn.h"
#include "DictationCore/Concurrency/TaskHandle.h"
#include "DictationCore/Concurrency/WeakHold.h"
#include "TestSupport/Concurrency/ManualScheduler.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quillotte {
namespace {

TEST(Observable, NotifiesSubscribersOnlyWhenTheValueDiffers) {
    Observable<std::string> name("a");
    std::vector<std::string> seen;
    Subscription subscription = name.subscribe([&seen](const std::string& v) { seen.push_back(v); });
    // Equal to the initial value, so nothing is reported. Subscribing does not report the current
    // value either, since only "b" is ever seen.
    name.set("a");
    name.set("b");
    name.set("b");
    // Ends the subscription but not the observable: "c" is stored and no longer reported.
    subscription.reset();
    name.set("c");
    EXPECT_EQ(seen, std::vector<std::string>{"b"});
    EXPECT_EQ(name.get(), "c");
}

TEST(Observable, AlwaysNotifiesOnEverySetAndMutateNotifies) {
    Observable<int, Notify::always> level(0);
    int notified = 0;
    Subscription subscription = level.subscribe([&notified](const int&) { ++notified; });
    level.set(0);
    level.set(0);
    level.mutate([](int& v) { v += 2; });
    // Two sets to the unchanged value 0 and one mutate make three notifications.
    EXPECT_EQ(notified, 3);
    EXPECT_EQ(level.get(), 2);
}

Task<int> nothing() { co_return 0; }

TEST(Observable, ByIdentityComparesTaskHandlesAndPointersNotContents) {
    ManualScheduler scheduler;
    auto first = spawn(scheduler.main(), nothing());
    auto second = spawn(scheduler.main(), nothing());
    Observable<std::optional<TaskHandle<int>>, Notify::byIdentity> task;
    int notified = 0;
    Subscription s1 = task.subscribe([&notified](const auto&) { ++notified; });
    // The observable starts empty, so the first set is a change. Setting the same handle again is
    // none, and the second task is a change although both tasks return 0.
    task.set(first);
    task.set(first);
    task.set(second);
    EXPECT_EQ(notified, 2);

    Observable<std::shared_ptr<int>, Notify::byIdentity> pointer(std::make_shared<int>(1));
    int pointerNotified = 0;
    Subscription s2 = pointer.subscribe([&pointerNotified](const auto&) { ++pointerNotified; });
    pointer.set(std::make_shared<int>(1)); // equal content, another object
    EXPECT_EQ(pointerNotified, 1);
    scheduler.runUntilIdle();
}

TEST(TrackObservation, FiresOnceOnTheFirstChangeOfAnythingRead) {
    Observable<int> a(1);
    Observable<int> b(2);
    Observable<int> unread(3);
    int fired = 0;
    std::optional<int> valueSeenInOnChange;
    // Runs the first closure at once, returns its result and watches the observables it read, here
    // a and b. The second closure is called for the first change among them.
    const int sum = trackObservation([&] { return a.get() + b.get(); },
                                     [&] {
                                         ++fired;
                                         valueSeenInOnChange = b.get(); // still the old value: fired before the change
                                     });
    EXPECT_EQ(sum, 3);
    unread.set(30);
    a.set(1); // equal: no change
    EXPECT_EQ(fired, 0);
    b.set(20);
    // The change of b has used up the tracking, so this change and the next go unreported until
    // something tracks again.
    a.set(10);
    b.set(200);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(valueSeenInOnChange, 2);
}

TEST(TrackObservation, ReArmingReadsAgain) {
    Observable<int> value(0);
    std::vector<int> reads;
    // Each arming covers one change. The callback runs while the old value is still in place, so
    // reading again inside it would miss the new one; the loop below arms after each set instead.
    std::function<void()> arm = [&] {
        const int v = trackObservation([&] { return value.get(); }, [&] { /* the app would post arm() */ });
        reads.push_back(v);
    };
    arm();
    for (int i = 1; i <= 3; ++i) {
        value.set(i);
        arm();
    }
    EXPECT_EQ(reads, (std::vector<int>{0, 1, 2, 3}));
}

// Records on destruction whether the main executor was the current one.
struct Widget {
    explicit Widget(std::vector<bool>* log, const Executor* main) : log(log), main(main) {}
    ~Widget() { log->push_back(main->isCurrent()); }
    std::vector<bool>* log;
    const Executor* main;
};

TEST(MainConfined, TheDeleterRunsOnTheMainExecutor) {
    ManualScheduler scheduler;
    std::vector<bool> deletedOnMain;
    auto widget = makeMainConfined<Widget>(scheduler.main(), &deletedOnMain, &scheduler.main());
    // The pool job drops the only reference, so a plain deleter would run right there and log
    // false. The lambda is mutable because it resets its own capture.
    scheduler.pool().post([w = std::move(widget)]() mutable { w.reset(); });
    scheduler.runUntilIdle();
    EXPECT_EQ(deletedOnMain, std::vector<bool>{true});
}

struct Coordinator {
    int fired = 0;
};

// The frame keeps only a weak pointer during the sleep, so a pending timer does not extend the
// owner's life. The strong reference is taken after waking, just for the increment.
Task<void> holdTimer(std::weak_ptr<Coordinator> weak, ContinuousClock* clock) {
    tl::expected<void, Cancelled> slept = co_await sleep(*clock, seconds(1));
    if (!slept) co_return;
    withStrong(weak, [](Coordinator& c) { ++c.fired; });
}

TEST(WeakHold, ATaskHoldingItsOwnerWeaklyEndsQuietlyWhenTheOwnerIsGone) {
    ManualScheduler scheduler;
    auto kept = std::make_shared<Coordinator>();
    auto gone = std::make_shared<Coordinator>();
    spawnDetached(scheduler.main(), holdTimer(weakly(kept), &scheduler.continuousClock()));
    spawnDetached(scheduler.main(), holdTimer(weakly(gone), &scheduler.continuousClock()));
    // Both tasks must be suspended in their sleep before an owner is dropped, or the test would
    // not show what a sleeping task holds.
    scheduler.runUntilIdle();
    std::weak_ptr<Coordinator> watch = gone;
    gone.reset();
    EXPECT_TRUE(watch.expired()); // the task did not keep it alive
    // Both timers expire here. The task whose owner is gone finds nothing to lock and ends without
    // touching it.
    scheduler.advance(seconds(1));
    EXPECT_EQ(kept->fired, 1);
}

} // namespace
} // namespace quillotte
