// The trigger monitor on the real X server: keys typed through XTest, by raw
// key code, while a window of another application has the focus.
#include "ZudavavozIze/Session/EventTapHotkeyMonitor.h"
#include "ZudavavozIze/Session/EventTapRunner.h"

#include "DictationCore/Concurrency/Spawn.h"
#include "DictationCore/Concurrency/SystemClocks.h"
#include "Platform/Input/LinuxKeyboardAccess.h"
#include "Platform/tests/desktop/helpers/support/X11TestDesktop.h"
#include "TestSupport/Concurrency/ManualScheduler.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <vector>

namespace quillotte {
namespace {

using namespace std::chrono_literals;
namespace XKeys = testing::XKeys;

// Takes the stream by value, so that it lives in the coroutine for as long as the loop runs. `out`
// is only borrowed and must outlive the coroutine, which ends when the stream finishes and next()
// gives nothing.
Task<void> collect(AsyncStream<HotkeyEvent> stream, std::vector<HotkeyEvent>* out) {
    for (;;) {
        std::optional<HotkeyEvent> event = co_await stream.next();
        if (!event) co_return;
        out->push_back(*event);
    }
}

// Leaves out the times, which differ from run to run, so that the order and number of events can
// be checked in one comparison.
std::vector<std::string_view> names(const std::vector<HotkeyEvent>& events) {
    std::vector<std::string_view> out;
    for (const auto& e : events) out.push_back(caseName(e));
    return out;
}

class EventTapHotkeyMonitorDesktopTest : public ::testing::Test {
protected:
    // A fatal failure here skips the test body but not TearDown, which is why TearDown checks
    // monitor_ and desktop_ before using them.
    void SetUp() override {
        desktop_ = testing::X11TestDesktop::connect();
        ASSERT_TRUE(desktop_);
        window_ = desktop_->createWindow("other-app", "OtherApp", 12345);
        desktop_->makeFrontmost(window_);
    }
    void TearDown() override {
        if (monitor_) run(monitor_->stop());
        // The watch threads end by themselves once stopped; they hold the
        // stream, whose consumer lives on this test's scheduler.
        EXPECT_TRUE(testing::eventually([] { return EventTapRunner::liveThreadCountForTesting() == 0; }));
        // Dropping the monitor finishes the stream, which ends the consumer.
        monitor_.reset();
        // Lets collect() see the end of the stream and return while received_ still exists. That
        // vector is the last member declared, so it is the first one destroyed.
        scheduler_.runUntilIdle();
        if (desktop_) desktop_->destroyWindow(window_);
    }

    void startMonitor(TriggerDescriptor descriptor) {
        monitor_ = std::make_unique<EventTapHotkeyMonitor>(
            std::move(descriptor), false,
            EventTapHotkeyMonitor::Dependencies{strand_, keyboard_, [] { return true; }, uptime_});
        auto stream = run(monitor_->events());
        // The consumer is in place before start(), so events are picked up from the first key on.
        // Nobody holds a handle to it; only the end of the stream stops it.
        spawnDetached(scheduler_.main(), collect(stream, &received_));
        // A failure here returns from this helper only; the test goes on and then fails in its
        // next wait for events.
        ASSERT_TRUE(run(monitor_->start()));
    }

    template <class T>
    T run(Task<T> task) {
        // Nothing on the manual scheduler moves unless it is pumped, so the task is spawned and
        // the scheduler run until it finishes, for 20 seconds at most.
        auto handle = spawn(scheduler_.main(), std::move(task));
        EXPECT_TRUE(scheduler_.runUntil([&] { return handle.isFinished(); }, 20s));
        if constexpr (!std::is_void_v<T>) return *handle.finishedValue();
    }

    // Waits (bounded) until `count` events have arrived in all.
    bool received(std::size_t count) {
        // The count is cumulative, and more events than asked for also pass. The tests therefore
        // compare the whole list of names afterwards, which catches extra ones.
        return scheduler_.runUntil([&] { return received_.size() >= count; }, 20s);
    }

    // Declared first and so destroyed last, because strand_ refers to an executor made by it and
    // the monitor is given that strand.
    ManualScheduler scheduler_;
    SerialExecutor& strand_ = scheduler_.makeStrand();
    SystemUptimeClock uptime_;
    std::shared_ptr<platform::LinuxKeyboardAccess> keyboard_ = std::make_shared<platform::LinuxKeyboardAccess>();
    std::unique_ptr<testing::X11TestDesktop> desktop_;
    unsigned long window_ = 0;
    std::unique_ptr<EventTapHotkeyMonitor> monitor_;
    std::vector<HotkeyEvent> received_;
};

TEST_F(EventTapHotkeyMonitorDesktopTest, TheKeyboardCanBeWatched) {
    EXPECT_TRUE(keyboard_->listenAccess().isGranted());
}

TEST_F(EventTapHotkeyMonitorDesktopTest, HoldAndReleaseRightAltWithTheServersTimes) {
    startMonitor(TriggerDescriptor::rightOptionHold());
    const MonotonicTime before = uptime_.now();
    desktop_->press(XKeys::rightAlt);
    ASSERT_TRUE(received(1));
    desktop_->release(XKeys::rightAlt);
    ASSERT_TRUE(received(2));
    const MonotonicTime after = uptime_.now();
    ASSERT_EQ(names(received_), (std::vector<std::string_view>{"triggerDown", "triggerUp"}));
    // Server times are whole milliseconds of the same clock.
    for (const auto& e : received_) {
        // A time cut to whole milliseconds can lie up to 1 ms before the key press: one at 5000.7
        // ms is stamped 5000 ms. Cutting never moves a time later, so the upper bound needs no
        // slack.
        EXPECT_GE(e.at().nanoseconds, before.nanoseconds - 1'000'000);
        EXPECT_LE(e.at().nanoseconds, after.nanoseconds);
    }
    // Equal times are allowed, as both events may fall in the same millisecond.
    EXPECT_LE(received_[0].at(), received_[1].at());
}

TEST_F(EventTapHotkeyMonitorDesktopTest, EscapeAndAnotherKeyWhileHolding) {
    startMonitor(TriggerDescriptor::rightOptionHold());
    desktop_->press(XKeys::rightAlt);
    desktop_->tap(XKeys::a);
    desktop_->tap(XKeys::left);
    desktop_->tap(XKeys::escape);
    desktop_->release(XKeys::rightAlt);
    // Five events for five keys: the releases of the tapped keys report nothing, and Escape gives
    // cancelRequested in place of otherKeyDown.
    ASSERT_TRUE(received(5));
    // The expected event borrows the received time, so only the kind and the key code are really
    // compared: 0 for A and 123 for Left, not the server's raw codes.
    EXPECT_EQ(received_[1], HotkeyEvent::otherKeyDown(0, received_[1].at()));
    EXPECT_EQ(received_[2], HotkeyEvent::otherKeyDown(123, received_[2].at()));
    EXPECT_EQ(names(received_), (std::vector<std::string_view>{"triggerDown", "otherKeyDown", "otherKeyDown",
                                                               "cancelRequested", "triggerUp"}));
}

TEST_F(EventTapHotkeyMonitorDesktopTest, AChordWithAForbiddenModifier) {
    startMonitor(TriggerDescriptor::controlOptionChord());
    desktop_->press(XKeys::leftControl);
    desktop_->press(XKeys::leftAlt);
    ASSERT_TRUE(received(1));
    desktop_->press(XKeys::leftSuper);
    // Super joining the chord ends it, although Control and Alt are still down.
    ASSERT_TRUE(received(2));
    desktop_->release(XKeys::leftSuper);
    // With Super gone the two held keys form the chord again, so a second triggerDown comes
    // without a new press of either.
    ASSERT_TRUE(received(3));
    desktop_->release(XKeys::leftAlt);
    desktop_->release(XKeys::leftControl);
    // Letting go of Alt already breaks the chord; the release of Control that follows adds no
    // event.
    ASSERT_TRUE(received(4));
    EXPECT_EQ(names(received_),
              (std::vector<std::string_view>{"triggerDown", "triggerUp", "triggerDown", "triggerUp"}));
}

TEST_F(EventTapHotkeyMonitorDesktopTest, ARebuildWhileHeldReportsTheReleaseAndTheNewWatchWorks) {
    startMonitor(TriggerDescriptor::rightOptionHold());
    desktop_->press(XKeys::rightAlt);
    ASSERT_TRUE(received(1));
    run(monitor_->rebuild());
    // The key is still physically down here, so this triggerUp can only come from the rebuild.
    ASSERT_TRUE(received(2));
    desktop_->release(XKeys::rightAlt);
    desktop_->tap(XKeys::a);
    // The third event must be the tap of A. The real release of Alt is not reported a second time,
    // and the tap shows that the new watch receives keys.
    ASSERT_TRUE(received(3));
    EXPECT_EQ(names(received_), (std::vector<std::string_view>{"triggerDown", "triggerUp", "otherKeyDown"}));
}

} // namespace
} // namespace quillotte
