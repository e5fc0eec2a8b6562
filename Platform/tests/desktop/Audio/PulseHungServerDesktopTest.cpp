// A PulseAudio server that accepts the connection but stops answering (the
// test desktop's daemon, stopped for a moment): every call gives up after
// its limit instead of holding the caller, and answers again once the
// server does.
#include "Platform/Audio/PulseAudioCaptureConnection.h"
#include "Platform/Audio/PulseAudioCueSoundOutput.h"
#include "Platform/Audio/PulseBoundedWait.h"
#include "Platform/Audio/PulseVolumeControl.h"

#include <gtest/gtest.h>

#include <pulse/def.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

namespace quillotte::platform {
namespace {

using Clock = std::chrono::steady_clock;

// Stops the server for its lifetime.
class StoppedServer {
public:
    explicit StoppedServer(pid_t pid) : pid_(pid) { stopped_ = kill(pid_, SIGSTOP) == 0; }
    ~StoppedServer() { resume(); }
    bool stopped() const { return stopped_; }
    void resume() {
        if (stopped_) kill(pid_, SIGCONT);
        stopped_ = false;
    }

private:
    pid_t pid_;
    bool stopped_ = false;
};

TEST(PulseHungServerDesktop, CallsGiveUpWhileTheServerIsStoppedAndAnswerAfter) {
    const char* pid = std::getenv("QUILLOTTE_PULSE_PID");
    if (!pid) GTEST_SKIP() << "needs scripts/with-desktop.sh";
    auto volume = PulseVolumeControl::connect(20000);
    ASSERT_TRUE(volume);
    const auto sink = volume->defaultOutputDevice();
    ASSERT_TRUE(sink);
    const auto levelBefore = volume->volume(*sink);
    ASSERT_TRUE(levelBefore);

    StoppedServer server(std::atoi(pid));
    ASSERT_TRUE(server.stopped());
    // Bounds far under a hang, far over the limits: this is about returning,
    // not about speed.
    auto started = Clock::now();
    EXPECT_EQ(volume->volume(*sink), std::nullopt);
    EXPECT_LT(Clock::now() - started, kPulseReplyLimit + std::chrono::seconds(3));
    started = Clock::now();
    EXPECT_EQ(volume->deviceUid(*sink), std::nullopt);
    EXPECT_LT(Clock::now() - started, std::chrono::seconds(2)) << "a second call waits briefly";

    started = Clock::now();
    auto connection = PulseAudioCaptureConnection::create("quillotte-hung-server-test");
    ASSERT_FALSE(connection);
    EXPECT_EQ(connection.error().code, PA_ERR_TIMEOUT);
    EXPECT_EQ(PulseAudioCueSoundOutput::create(), nullptr);
    EXPECT_LT(Clock::now() - started, 2 * kPulseReplyLimit + std::chrono::seconds(3));

    server.resume();
    std::optional<float> levelAfter;
    for (int attempt = 0; attempt < 40 && !levelAfter; ++attempt) {
        levelAfter = volume->volume(*sink);
        if (!levelAfter) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_TRUE(levelAfter) << "the connection answers again";
    EXPECT_FLOAT_EQ(*levelAfter, *levelBefore);
    EXPECT_EQ(volume->deviceUid(*sink), "test_out");
}

} // namespace
} // namespace quillotte::platform
