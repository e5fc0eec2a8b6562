/*
 * Runs the shared KeyWatcherContract tests on FakeKeyboard. Presses and releases go through a
 * KeyStateTracker, which turns evdev codes into key events, and are then posted to the keyboard
 * that made the watcher.
 */
#include "Platform/Input/FakeKeyboard.h"
#include "Platform/Input/KeyStateTracker.h"
#include "Platform/tests/Input/KeyWatcherContract.h"

namespace quillotte::platform {
namespace {

// The fake hands out what the test posts: the keys are posted as a Linux
// keyboard reports them.
struct FakeBackend {
    // Empty until make has run, so press and release must come after it.
    static std::unique_ptr<FakeKeyboard>& current() {
        static std::unique_ptr<FakeKeyboard> instance;
        return instance;
    }
    static FakeKeyboard& keyboard() { return *current(); }
    static KeyStateTracker& tracker() {
        static KeyStateTracker instance;
        return instance;
    }
    static std::unique_ptr<KeyWatcher> make() {
        current() = std::make_unique<FakeKeyboard>();
        // A new tracker forgets modifiers that an earlier test left held.
        tracker() = KeyStateTracker();
        auto watcher = keyboard().makeWatcher();
        // A failure becomes a null pointer, which the contract's SetUp reports.
        return watcher ? std::move(*watcher) : nullptr;
    }
    static void press(unsigned evdevCode) { post(evdevCode, KeyStateTracker::Transition::press); }
    static void release(unsigned evdevCode) { post(evdevCode, KeyStateTracker::Transition::release); }
    static void post(unsigned evdevCode, KeyStateTracker::Transition transition) {
        keyboard().post(tracker().handle(evdevCode, transition, SystemUptimeClock().now()));
    }
};

INSTANTIATE_TYPED_TEST_SUITE_P(Fake, KeyWatcherContract, FakeBackend);

} // namespace
} // namespace quillotte::platform
