// A surface of our own on the test desktop's layer shell: while shown, each
// frame the compositor draws reaches the caller, and a surface hidden or
// destroyed while the compositor still owes it a frame leaves nothing
// behind (the compositor drops the callbacks of a surface that goes, without
// answering them).
#include "Platform/Wayland/WaylandLayerSurface.h"
#include "Platform/Wayland/WaylandConnection.h"
#include "Platform/tests/desktop/helpers/support/X11TestDesktop.h"
#include "Platform/tests/wayland/WaylandDesktop.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <mutex>
#include <vector>

namespace quillotte::platform {
namespace {

// What the surface posts to its caller's thread, run when the test says.
class PostedJobs {
public:
    WaylandLayerSurface::Post post() {
        return [this](std::function<void()> job) {
            std::lock_guard lock(mutex_);
            jobs_.push_back(std::move(job));
        };
    }
    void runAll() {
        std::deque<std::function<void()>> jobs;
        {
            std::lock_guard lock(mutex_);
            jobs.swap(jobs_);
        }
        for (auto& job : jobs) job();
    }

private:
    std::mutex mutex_;
    std::deque<std::function<void()>> jobs_;
};

class LayerSurface : public ::testing::Test {
protected:
    void SetUp() override {
        QUILLOTTE_REQUIRE_WAYLAND_DESKTOP();
        connection = WaylandConnection::open();
        ASSERT_TRUE(connection);
        ASSERT_TRUE(connection->layerShell()) << "the compositor offers no layer shell";
    }
    static constexpr int width = 40, height = 20;
    std::shared_ptr<WaylandConnection> connection;
    std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(std::size_t(width) * height * 4, 0x80);
    PostedJobs posted;
};

TEST_F(LayerSurface, EachFrameTheCompositorDrawsBringsTheNextWhileShown) {
    auto surface = WaylandLayerSurface::create(connection, posted.post());
    ASSERT_TRUE(surface);
    int frames = 0;
    surface->setOnFrame([&] {
        ++frames;
        surface->present(pixels.data(), width, height, width * 4);
    });
    surface->setPlacement(width, height, 10);
    surface->present(pixels.data(), width, height, width * 4);
    EXPECT_TRUE(surface->isShown());
    EXPECT_TRUE(testing::eventually([&] {
        posted.runAll();
        return frames >= 3;
    })) << "frames drawn: "
        << frames;
}

TEST_F(LayerSurface, ASurfaceHiddenOrDestroyedWithAFrameOwedLeavesNothingBehind) {
    const int before = WaylandLayerSurface::liveSharedPartsForTesting();
    {
        auto surface = WaylandLayerSurface::create(connection, posted.post());
        ASSERT_TRUE(surface);
        surface->setOnFrame([] {});
        surface->setPlacement(width, height, 10);
        EXPECT_EQ(WaylandLayerSurface::liveSharedPartsForTesting(), before + 1);
        // Hidden straight after each drawing: the compositor has not drawn
        // the frame yet, and never will.
        for (int i = 0; i < 5; ++i) {
            surface->present(pixels.data(), width, height, width * 4);
            surface->hide();
        }
        // Destroyed with a frame owed.
        surface->present(pixels.data(), width, height, width * 4);
    }
    EXPECT_TRUE(testing::eventually([&] {
        posted.runAll();
        return WaylandLayerSurface::liveSharedPartsForTesting() == before;
    })) << WaylandLayerSurface::liveSharedPartsForTesting() - before
        << " shared parts left behind";
    // What was posted before the surface went finds it gone.
    posted.runAll();
}

} // namespace
} // namespace quillotte::platform
