#pragma once

#include "DictationCore/Concurrency/SystemClocks.h"
#include "DictationCore/Hotkey/KeyEventFlags.h"
#include "Platform/Input/KeyWatcher.h"
#include "Platform/Input/LinuxKeyCodes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace quillotte::platform {

// What every keyboard watch does, run against the fake and the real one.
// A fixture type provides:
//   static std::unique_ptr<KeyWatcher> make();
//   static void press(unsigned evdevCode);   the key goes down on the keyboard
//   static void release(unsigned evdevCode); and comes up again
template <class Backend>
class KeyWatcherContract : public ::testing::Test {
protected:
    static constexpr unsigned keyA = 30;       // KEY_A
    static constexpr unsigned leftShift = 42;  // KEY_LEFTSHIFT
    static constexpr unsigned rightShift = 54; // KEY_RIGHTSHIFT

    void SetUp() override {
        watcher = Backend::make();
        ASSERT_TRUE(watcher);
    }

    static MonotonicTime uptimeNow() { return SystemUptimeClock().now(); }

    // Runs slices until `count` events came (or a bounded while passed),
    // checking that each one is handed over on this thread.
    std::vector<KeyEvent> collect(std::size_t count) {
        std::vector<KeyEvent> events;
        const auto self = std::this_thread::get_id();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (events.size() < count && std::chrono::steady_clock::now() < deadline)
            watcher->runSlice(milliseconds(200), [&](const KeyEvent& event) {
                EXPECT_EQ(std::this_thread::get_id(), self);
                events.push_back(event);
                return true;
            });
        return events;
    }

    static KeyEvent event(KeyEventType type, unsigned evdevCode, std::uint64_t flags) {
        return KeyEvent{type, LinuxKeyCodes::virtualKeyCode(evdevCode), flags, {}};
    }

    // The events without their times, which are checked apart.
    static std::vector<KeyEvent> timeless(std::vector<KeyEvent> events) {
        for (auto& e : events) e.timestamp = {};
        return events;
    }

    std::unique_ptr<KeyWatcher> watcher;
};

TYPED_TEST_SUITE_P(KeyWatcherContract);

TYPED_TEST_P(KeyWatcherContract, APressAndAReleaseComeInOrderWithTheirTimes) {
    using T = KeyWatcherContract<TypeParam>;
    const MonotonicTime before = T::uptimeNow();
    TypeParam::press(T::keyA);
    TypeParam::release(T::keyA);
    const auto events = this->collect(2);
    const MonotonicTime after = T::uptimeNow();
    EXPECT_EQ(T::timeless(events),
              (std::vector{T::event(KeyEventType::keyDown, T::keyA, 0), T::event(KeyEventType::keyUp, T::keyA, 0)}));
    // Uptime-clock instants of the key changes themselves (a backend that
    // knows only whole milliseconds may round down by one).
    for (std::size_t i = 0; i < events.size(); ++i) {
        EXPECT_GE(events[i].timestamp.nanoseconds, before.nanoseconds - 1'000'000) << i;
        EXPECT_LE(events[i].timestamp.nanoseconds, after.nanoseconds) << i;
        if (i > 0) {
            EXPECT_GE(events[i].timestamp.nanoseconds, events[i - 1].timestamp.nanoseconds) << i;
        }
    }
}

TYPED_TEST_P(KeyWatcherContract, ModifiersAreFlagChangesThatTheKeysBetweenCarry) {
    using T = KeyWatcherContract<TypeParam>;
    using F = KeyEventType;
    const auto shift = KeyEventFlags::shift;
    TypeParam::press(T::leftShift);
    TypeParam::press(T::keyA);
    TypeParam::release(T::keyA);
    // The other shift key going while the first is held keeps the flag.
    TypeParam::press(T::rightShift);
    TypeParam::release(T::leftShift);
    TypeParam::release(T::rightShift);
    EXPECT_EQ(
        T::timeless(this->collect(6)),
        (std::vector{T::event(F::flagsChanged, T::leftShift, shift), T::event(F::keyDown, T::keyA, shift),
                     T::event(F::keyUp, T::keyA, shift), T::event(F::flagsChanged, T::rightShift, shift),
                     T::event(F::flagsChanged, T::leftShift, shift), T::event(F::flagsChanged, T::rightShift, 0)}));
}

TYPED_TEST_P(KeyWatcherContract, AWakeEndsTheSliceFromAnotherThread) {
    auto& watcher = *this->watcher;
    auto noEvents = [](const KeyEvent&) {
        ADD_FAILURE() << "no key was pressed";
        return true;
    };
    const auto slice = seconds(120);
    const auto limit = std::chrono::seconds(60);
    // A wake that comes before the slice ends it as soon as it begins.
    std::thread early([&watcher] { watcher.wake(); });
    early.join();
    auto start = std::chrono::steady_clock::now();
    watcher.runSlice(slice, noEvents);
    EXPECT_LT(std::chrono::steady_clock::now() - start, limit);
    // One during the slice.
    start = std::chrono::steady_clock::now();
    std::thread during([&watcher] { watcher.wake(); });
    watcher.runSlice(slice, noEvents);
    during.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, limit);
}

TYPED_TEST_P(KeyWatcherContract, AFreshWatchWorks) {
    EXPECT_TRUE(this->watcher->isEnabled());
    EXPECT_TRUE(this->watcher->enable());
    EXPECT_TRUE(this->watcher->isEnabled());
}

REGISTER_TYPED_TEST_SUITE_P(KeyWatcherContract, APressAndAReleaseComeInOrderWithTheirTimes,
                            ModifiersAreFlagChangesThatTheKeysBetweenCarry, AWakeEndsTheSliceFromAnotherThread,
                            AFreshWatchWorks);

} // namespace quillotte::platform
