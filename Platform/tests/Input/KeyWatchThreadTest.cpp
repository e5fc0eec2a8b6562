/*
 * Starts one watch thread and holds it inside its body with a promise, so that its name, the live
 * count and the lifetime of its captures can be checked before and after it ends.
 */
#include "Platform/Input/KeyWatchThread.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <future>
#include <memory>
#include <string>
#include <thread>

namespace quillotte::platform {
namespace {

TEST(KeyWatchThread, RunsTheBodyOnANamedThreadCountedUntilWhatItHeldIsGone) {
    std::atomic<int> live{0};
    auto held = std::make_shared<int>(7);
    // Once held is moved into the body, this weak pointer shows whether the captures still exist
    // without keeping them alive.
    const std::weak_ptr<int> weak = held;
    std::promise<std::string> named;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    ASSERT_TRUE(KeyWatchThread::start("test-key-watch", live, [held = std::move(held), &named, released] {
        // Linux thread names take at most 16 bytes with the terminator; this one needs 15.
        char name[16] = {};
        pthread_getname_np(pthread_self(), name, sizeof name);
        named.set_value(name);
        released.wait();
    }));
    EXPECT_EQ(named.get_future().get(), "test-key-watch");
    EXPECT_EQ(live.load(), 1);
    EXPECT_FALSE(weak.expired()) << "the body still runs";

    release.set_value();
    while (live.load() != 0) std::this_thread::yield();
    EXPECT_TRUE(weak.expired()) << "the count dropped while the body's captures were still held";
}

} // namespace
} // namespace quillotte::platform
