// The XInput watcher on the real X server.
#include "Platform/Input/XInput2KeyWatcher.h"
#include "Platform/tests/Input/KeyWatcherContract.h"
#include "Platform/tests/desktop/helpers/support/X11TestDesktop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace quillotte::platform {
namespace {

// The keys go down and up through XTest on the test desktop's X server.
struct XInput2Backend {
    // Null (and the test failed) without a display.
    static testing::X11TestDesktop* desktop() {
        static auto connection = testing::X11TestDesktop::connect();
        return connection.get();
    }
    static std::unique_ptr<KeyWatcher> make() {
        auto watcher = XInput2KeyWatcher::create();
        if (!watcher) {
            ADD_FAILURE() << watcher.error();
            return nullptr;
        }
        return std::move(*watcher);
    }
    static void press(unsigned evdevCode) {
        if (auto* keyboard = desktop()) keyboard->press(evdevCode + LinuxKeyCodes::x11Offset);
    }
    static void release(unsigned evdevCode) {
        if (auto* keyboard = desktop()) keyboard->release(evdevCode + LinuxKeyCodes::x11Offset);
    }
};

INSTANTIATE_TYPED_TEST_SUITE_P(XInput2, KeyWatcherContract, XInput2Backend);

// A rebuild of the trigger monitor makes a watcher on one thread while the
// old one closes its connection on its own thread, and the availability
// probe opens and closes connections of its own: neither may tear libXi's
// shared record of connections down under the other.
TEST(XInput2KeyWatcherDesktopTest, WatchersComeAndGoOnTwoThreadsAtOnce) {
    ASSERT_TRUE(XInput2KeyWatcher::isAvailable());
    std::atomic<int> made{0};
    auto churn = [&made] {
        for (int i = 0; i < 300; ++i) {
            auto watcher = XInput2KeyWatcher::create();
            if (watcher) ++made;
            if (i % 3 == 0) (void)XInput2KeyWatcher::isAvailable();
        }
    };
    std::thread first(churn);
    std::thread second(churn);
    first.join();
    second.join();
    EXPECT_EQ(made.load(), 600);
}

// The key posted to mask a lone modifier goes to the applications (a second
// watch sees it) but is not reported by the watch that posted it: the
// trigger monitor must not take it for a key the user pressed.
TEST(XInput2KeyWatcherDesktopTest, TheMaskKeyIsPostedButNotReported) {
    auto* keyboard = XInput2Backend::desktop();
    ASSERT_TRUE(keyboard);
    auto masking = XInput2Backend::make();
    auto other = XInput2Backend::make();
    ASSERT_TRUE(masking && other);
    constexpr unsigned keyA = 30;
    masking->maskLoneModifier();
    XInput2Backend::press(keyA);
    XInput2Backend::release(keyA);
    const auto collect = [](KeyWatcher& watcher, std::size_t count) {
        std::vector<KeyEvent> events;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (events.size() < count && std::chrono::steady_clock::now() < deadline)
            watcher.runSlice(milliseconds(200), [&](const KeyEvent& event) {
                events.push_back(event);
                return true;
            });
        return events;
    };
    const auto seen = collect(*other, 4);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].type, KeyEventType::keyDown);
    EXPECT_NE(seen[0].keyCode, LinuxKeyCodes::virtualKeyCode(keyA));
    EXPECT_EQ(seen[2].keyCode, LinuxKeyCodes::virtualKeyCode(keyA));
    const auto reported = collect(*masking, 2);
    ASSERT_EQ(reported.size(), 2u);
    EXPECT_EQ(reported[0].type, KeyEventType::keyDown);
    EXPECT_EQ(reported[0].keyCode, LinuxKeyCodes::virtualKeyCode(keyA));
    EXPECT_EQ(reported[1].type, KeyEventType::keyUp);
    EXPECT_EQ(reported[1].keyCode, LinuxKeyCodes::virtualKeyCode(keyA));
}

} // namespace
} // namespace quillotte::platform
