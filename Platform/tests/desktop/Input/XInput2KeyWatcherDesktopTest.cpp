// The XInput watcher on the real X server.
#include "Platform/Input/XInput2KeyWatcher.h"
#include "Platform/tests/Input/KeyWatcherContract.h"
#include "Platform/tests/desktop/helpers/support/X11TestDesktop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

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

} // namespace
} // namespace quillotte::platform
