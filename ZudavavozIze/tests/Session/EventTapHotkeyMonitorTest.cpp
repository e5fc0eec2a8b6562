#include "ZudavavozIze/Session/EventTapHotkeyMonitor.h"
#include "ZudavavozIze/Session/EventTapRunner.h"

#include "DictationCore/Concurrency/Spawn.h"
#include "Platform/Input/FakeKeyboard.h"
#include "Platform/Log/ScopedLogCapture.h"
#include "TestSupport/Concurrency/ManualScheduler.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace quillotte {
namespace {

using platform::KeyEvent;
using platform::KeyEventType;
namespace F = KeyEventFlags;
using namespace std::chrono_literals;

Task<void> collect(AsyncStream<HotkeyEvent> stream, std::vector<HotkeyEvent>* out) {
    for (;;) {
        std::optional<HotkeyEvent> event = co_await stream.next();
        if (!event) co_return;
        out->push_back(*event);
    }
}

MonotonicTime t(std::int64_t ms) { return MonotonicTime{ms * 1'000'000}; }
KeyEvent flags(std::int64_t code, std::uint64_t f, std::int64_t ms) { return {KeyEventType::flagsChanged, code, f, t(ms)}; }
KeyEvent down(std::int64_t code, std::int64_t ms) { return {KeyEventType::keyDown, code, 0, t(ms)}; }
KeyEvent up(std::int64_t code, std::int64_t ms) { return {KeyEventType::keyUp, code, 0, t(ms)}; }

class EventTapHotkeyMonitorTest : public ::testing::Test {
protected:
    void make(TriggerDescriptor descriptor = TriggerDescriptor::rightOptionHold(), bool swallow = false) {
        monitor_ = std::make_unique<EventTapHotkeyMonitor>(
            std::move(descriptor), swallow,
            EventTapHotkeyMonitor::Dependencies{strand_, keyboard_, [this] { return trusted_; },
                                                scheduler_.uptimeClock()});
        auto stream = run(monitor_->events());
        spawnDetached(scheduler_.main(), collect(stream, &received_));
        scheduler_.runUntilIdle();
    }
    void TearDown() override {
        if (monitor_) run(monitor_->stop());
        // The watch thread ends by itself once stopped.
        EXPECT_TRUE(scheduler_.runUntil(
            [&] { return keyboard_->liveWatchers() == 0 && EventTapRunner::liveThreadCountForTesting() == 0; }, 10s));
        // Dropping the monitor finishes the stream, which ends the consumer.
        monitor_.reset();
        scheduler_.runUntilIdle();
    }

    template <class T>
    T run(Task<T> task) {
        auto handle = spawn(scheduler_.main(), std::move(task));
        EXPECT_TRUE(scheduler_.runUntil([&] { return handle.isFinished(); }, 10s));
        if constexpr (!std::is_void_v<T>) return *handle.finishedValue();
    }
    void start() { ASSERT_TRUE(run(monitor_->start())); }

    // Posts the events and waits until the watch thread has handled them all
    // and the consumer has read what they produced.
    std::vector<HotkeyEvent> feed(const std::vector<KeyEvent>& events) {
        const std::size_t before = keyboard_->passedOn().size() + keyboard_->heldBack().size();
        for (const auto& e : events) keyboard_->post(e);
        EXPECT_TRUE(scheduler_.runUntil(
            [&] { return keyboard_->passedOn().size() + keyboard_->heldBack().size() == before + events.size(); }, 10s));
        scheduler_.runUntilIdle();
        std::vector<HotkeyEvent> produced(received_.begin() + static_cast<long>(consumed_), received_.end());
        consumed_ = received_.size();
        return produced;
    }
    // Without the debug lines.
    std::vector<std::string> messages(std::string_view category) {
        std::vector<std::string> out;
        for (const auto& e : logs_->entries(category)) {
            if (e.level != platform::LogLevel::debug) out.push_back(e.message);
        }
        return out;
    }

    ManualScheduler scheduler_;
    SerialExecutor& strand_ = scheduler_.makeStrand();
    platform::ScopedLogCapture logs_;
    std::shared_ptr<platform::FakeKeyboard> keyboard_ = std::make_shared<platform::FakeKeyboard>();
    bool trusted_ = true;
    std::unique_ptr<EventTapHotkeyMonitor> monitor_;
    std::vector<HotkeyEvent> received_;
    std::size_t consumed_ = 0;
};

TEST_F(EventTapHotkeyMonitorTest, HoldingTheTriggerGivesOneDownAndOneUp) {
    make();
    start();
    EXPECT_EQ(feed({flags(61, F::option, 10), flags(61, F::option, 20), flags(61, F::option, 30)}),
              (std::vector{HotkeyEvent::triggerDown(t(10))}));
    // One key between the trigger's press and release, so the focused
    // application does not see the modifier pressed alone.
    EXPECT_EQ(keyboard_->masksPosted(), 1u);
    EXPECT_EQ(feed({flags(61, 0, 400)}), (std::vector{HotkeyEvent::triggerUp(t(400))}));
    EXPECT_EQ(keyboard_->masksPosted(), 1u);
    EXPECT_EQ(messages("HotkeyMonitor"), (std::vector<std::string>{"tap running, trigger right option, filtering false"}));
    EXPECT_EQ(messages("HotkeyTap"), (std::vector<std::string>{"trigger down", "trigger up"}));
    EXPECT_EQ(logs_->messages("HotkeyTap").front(),
              "flags changed: keyCode 61 flags 524288 claimed true eventNs 10000000 nowNs 1000000000000");
}

// The watch thread refers to what the monitor was given (its clock, its
// stream): a monitor let go without a stop ends its thread too.
TEST_F(EventTapHotkeyMonitorTest, AMonitorLetGoWithoutAStopEndsItsWatchThread) {
    make();
    start();
    ASSERT_EQ(EventTapRunner::liveThreadCountForTesting(), 1);
    monitor_.reset();
    EXPECT_TRUE(scheduler_.runUntil([] { return EventTapRunner::liveThreadCountForTesting() == 0; }, 10s));
}

// The stream ends where the monitor goes, never later on the watch thread:
// by then the executor its reader resumes on may be gone too.
TEST_F(EventTapHotkeyMonitorTest, TheStreamEndsAsTheMonitorGoesAndNotOnTheWatchThread) {
    monitor_ = std::make_unique<EventTapHotkeyMonitor>(
        TriggerDescriptor::rightOptionHold(), false,
        EventTapHotkeyMonitor::Dependencies{strand_, keyboard_, [] { return true; }, scheduler_.uptimeClock()});
    auto stream = run(monitor_->events());
    bool ended = false;
    spawnDetached(scheduler_.main(), [](AsyncStream<HotkeyEvent> events, bool* ended) -> Task<void> {
        while (co_await events.next()) {
        }
        *ended = true;
    }(stream, &ended));
    start();
    monitor_.reset();
    scheduler_.runUntilIdle();
    EXPECT_TRUE(ended);
    EXPECT_TRUE(scheduler_.runUntil([] { return EventTapRunner::liveThreadCountForTesting() == 0; }, 10s));
}

TEST_F(EventTapHotkeyMonitorTest, RightOptionReleasedWhileLeftOptionIsHeldStaysDown) {
    make();
    start();
    const auto produced = feed({flags(61, F::option, 1), flags(58, F::option, 2), flags(61, F::option, 3),
                                flags(58, 0, 4)});
    EXPECT_EQ(produced, (std::vector{HotkeyEvent::triggerDown(t(1))}));
}

TEST_F(EventTapHotkeyMonitorTest, AForbiddenModifierEndsAndResumesTheChord) {
    make(TriggerDescriptor::controlOptionChord());
    start();
    const std::uint64_t chord = F::control | F::option;
    const auto produced = feed({flags(59, F::control, 1), flags(58, chord, 2), flags(55, chord | F::command, 3),
                                flags(55, chord, 4), flags(54, chord | F::command, 5), flags(54, chord, 6)});
    EXPECT_EQ(produced, (std::vector{HotkeyEvent::triggerDown(t(2)), HotkeyEvent::triggerUp(t(3)),
                                     HotkeyEvent::triggerDown(t(4))}));
}

TEST_F(EventTapHotkeyMonitorTest, KeyDownsEscapeAndKeyUps) {
    make();
    start();
    const auto produced = feed({down(53, 1), down(53, 2), down(56, 3), down(63, 4), down(0, 5), down(123, 6),
                                up(0, 7), up(53, 8), down(0x1071, 9)});
    EXPECT_EQ(produced,
              (std::vector{HotkeyEvent::cancelRequested(t(1)), HotkeyEvent::cancelRequested(t(2)),
                           HotkeyEvent::otherKeyDown(0, t(5)), HotkeyEvent::otherKeyDown(123, t(6)),
                           HotkeyEvent::otherKeyDown(0x1071, t(9))}));
    EXPECT_TRUE(keyboard_->heldBack().empty());
}

TEST_F(EventTapHotkeyMonitorTest, SwallowingHoldsBackEveryClaimedModifierChangeAndNothingElse) {
    make(TriggerDescriptor::rightOptionHold(), true);
    start();
    feed({flags(61, F::option, 1), flags(61, F::option, 2), flags(61, F::option | F::shift, 3), flags(58, F::option, 4),
          down(53, 5), down(0, 6)});
    EXPECT_EQ(keyboard_->heldBack(),
              (std::vector{flags(61, F::option, 1), flags(61, F::option, 2), flags(61, F::option | F::shift, 3)}));
    EXPECT_EQ(keyboard_->passedOn(), (std::vector{flags(58, F::option, 4), down(53, 5), down(0, 6)}));
}

TEST_F(EventTapHotkeyMonitorTest, AListenOnlyWatchSaysSoOnceAndHoldsNothingBack) {
    keyboard_->setCanSwallow(false);
    make(TriggerDescriptor::rightOptionHold(), true);
    start();
    run(monitor_->rebuild());
    feed({flags(61, F::option, 1)});
    EXPECT_TRUE(keyboard_->heldBack().empty());
    EXPECT_EQ(messages("HotkeyMonitor"),
              (std::vector<std::string>{"the trigger's own key events cannot be held back on this desktop, watching only",
                                        "tap running, trigger right option, filtering false",
                                        "tap running, trigger right option, filtering false"}));
}

TEST_F(EventTapHotkeyMonitorTest, StartStopRebuildAndUpdate) {
    make();
    run(monitor_->rebuild()); // stopped: stays stopped
    run(monitor_->stop());
    EXPECT_EQ(keyboard_->watchersMade(), 0u);
    run(monitor_->update(TriggerDescriptor::fnHold(), false)); // stopped: only remembered
    EXPECT_EQ(keyboard_->watchersMade(), 0u);
    start();
    start();
    EXPECT_EQ(keyboard_->watchersMade(), 1u);
    run(monitor_->update(TriggerDescriptor::fnHold(), false)); // same values
    EXPECT_EQ(keyboard_->watchersMade(), 1u);
    EXPECT_EQ(feed({flags(63, F::secondaryFn, 1)}), (std::vector{HotkeyEvent::triggerDown(t(1))}));
    run(monitor_->update(TriggerDescriptor::rightOptionHold(), false));
    EXPECT_EQ(keyboard_->watchersMade(), 2u);
}

// Where the desktop binds the keys (a Wayland session's shortcut), the
// keyboard must know the trigger before the watch is made, or the desktop
// is asked for the wrong keys.
TEST_F(EventTapHotkeyMonitorTest, EveryWatchIsMadeAfterTheKeyboardIsToldTheTrigger) {
    make(TriggerDescriptor::controlOptionChord());
    start();
    run(monitor_->update(TriggerDescriptor::fnHold(), false));
    run(monitor_->rebuild());
    EXPECT_EQ(keyboard_->triggersAtWatches(), (std::vector<std::string>{"control+option", "fn", "fn"}));
}

// The old watch saw the trigger go down; the new one cannot see its
// release. Without the release the session would keep listening.
TEST_F(EventTapHotkeyMonitorTest, ARebuildWhileTheTriggerIsHeldReportsTheRelease) {
    make();
    start();
    EXPECT_EQ(feed({flags(61, F::option, 10)}), (std::vector{HotkeyEvent::triggerDown(t(10))}));
    scheduler_.uptimeClock().set(t(500));
    run(monitor_->rebuild());
    scheduler_.runUntilIdle();
    EXPECT_EQ(received_.back(), HotkeyEvent::triggerUp(t(500)));
    EXPECT_EQ(received_.size(), 2u);
    // A new press on the new watch is a new trigger-down.
    consumed_ = received_.size();
    EXPECT_EQ(feed({flags(61, 0, 600), flags(61, F::option, 700)}), (std::vector{HotkeyEvent::triggerDown(t(700))}));
}

TEST_F(EventTapHotkeyMonitorTest, AfterStopTheStreamStaysOpen) {
    make();
    start();
    feed({down(1, 1)});
    run(monitor_->stop());
    start();
    EXPECT_EQ(feed({down(2, 2)}), (std::vector{HotkeyEvent::otherKeyDown(2, t(2))}));
}

TEST_F(EventTapHotkeyMonitorTest, TheSystemDisablingTheTapIsMendedAtOnce) {
    make();
    start();
    EXPECT_TRUE(feed({{KeyEventType::tapDisabledByTimeout, 0, 0, t(1)}, {KeyEventType::tapDisabledByUserInput, 0, 0, t(2)}})
                    .empty());
    EXPECT_EQ(keyboard_->enableCalls(), 2u);
    EXPECT_EQ(messages("HotkeyTap"), (std::vector<std::string>{"tap disabled by timeout, re-enabled (1 so far)",
                                                               "tap disabled by user input, re-enabled (2 so far)"}));
}

TEST_F(EventTapHotkeyMonitorTest, TheWatchdogEnablesALostWatchAgain) {
    make();
    start();
    keyboard_->setWatcherEnabled(false);
    keyboard_->setEnableSucceeds(false);
    keyboard_->endSlice();
    ASSERT_TRUE(scheduler_.runUntil([&] { return messages("HotkeyTap").size() == 1; }, 10s));
    keyboard_->setEnableSucceeds(true);
    keyboard_->endSlice();
    ASSERT_TRUE(scheduler_.runUntil([&] { return messages("HotkeyTap").size() == 2; }, 10s));
    EXPECT_EQ(messages("HotkeyTap"),
              (std::vector<std::string>{"watchdog found the tap disabled and could not enable it (1 tries so far)",
                                        "watchdog found the tap disabled, re-enabled it (2 so far)"}));
    EXPECT_EQ(feed({down(3, 3)}), (std::vector{HotkeyEvent::otherKeyDown(3, t(3))}));
}

TEST_F(EventTapHotkeyMonitorTest, AvailabilityAndStartFailures) {
    make(TriggerDescriptor::rightOptionHold(), true);
    EXPECT_EQ(run(monitor_->availability()), HotkeyMonitorAvailability::available());
    trusted_ = false;
    EXPECT_EQ(run(monitor_->availability()), HotkeyMonitorAvailability::missingAccessibilityPermission());

    keyboard_->setListenAccess({platform::ListenAccess::Status::unavailable, "no X display"});
    EXPECT_EQ(run(monitor_->availability()), HotkeyMonitorAvailability::unavailable("no X display"));

    keyboard_->setListenAccess({platform::ListenAccess::Status::denied, "join the input group"});
    EXPECT_EQ(run(monitor_->availability()), HotkeyMonitorAvailability::missingInputMonitoringPermission());
    EXPECT_EQ(run(monitor_->start()), tl::make_unexpected(HotkeyMonitorError::permissionDenied()));
    EXPECT_EQ(messages("HotkeyMonitor"), (std::vector<std::string>{"cannot start: Input Monitoring is not granted"}));

    keyboard_->setListenAccess({platform::ListenAccess::Status::granted, ""});
    keyboard_->setWatcherCreationFails(true);
    EXPECT_EQ(run(monitor_->start()), tl::make_unexpected(HotkeyMonitorError::tapCreationFailed()));
}

TEST_F(EventTapHotkeyMonitorTest, AFailedRebuildLeavesTheMonitorStopped) {
    make();
    start();
    keyboard_->setWatcherCreationFails(true);
    run(monitor_->rebuild());
    EXPECT_EQ(messages("HotkeyMonitor").back(), "could not rebuild the tap: tapCreationFailed");
    keyboard_->setWatcherCreationFails(false);
    run(monitor_->rebuild()); // stopped now: nothing
    EXPECT_EQ(keyboard_->watchersMade(), 1u);
}

} // namespace
} // namespace quillotte
