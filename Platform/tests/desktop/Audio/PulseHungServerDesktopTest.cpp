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
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace quillotte::platform {
namespace {

using Clock = std::chrono::steady_clock;

// The state letters of every thread of the process ("T" stopped, "S"
// sleeping, "R" running), as /proc shows them; empty when it is gone.
std::string threadStates(pid_t pid) {
    namespace fs = std::filesystem;
    std::string states;
    std::error_code error;
    for (const auto& task : fs::directory_iterator(fs::path("/proc") / std::to_string(pid) / "task", error)) {
        std::ifstream stat(task.path() / "stat");
        std::string line;
        std::getline(stat, line);
        // "tid (name) S ...": the name may hold spaces and parentheses.
        const auto end = line.rfind(')');
        if (end != std::string::npos && end + 2 < line.size()) states += line[end + 2];
    }
    return states;
}

// The process that listens on the server's socket (PULSE_SERVER,
// "unix:PATH"), as the kernel knows it; 0 when none answers.
pid_t listeningProcess() {
    const char* server = std::getenv("PULSE_SERVER");
    if (!server || std::string_view(server).substr(0, 5) != "unix:") return 0;
    const std::string path(server + 5);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof(address.sun_path)) return 0;
    path.copy(address.sun_path, path.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return 0;
    pid_t pid = 0;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0) {
        ucred credentials{};
        socklen_t length = sizeof(credentials);
        if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0) pid = credentials.pid;
    }
    ::close(fd);
    return pid;
}

bool allStopped(const std::string& states) {
    return !states.empty() && states.find_first_not_of("Tt") == std::string::npos;
}

// Stops the server for its lifetime. kill() only asks: each of the server's
// threads stops when it next runs, which on a loaded machine can be a while,
// so stopped() waits until all of them have.
class StoppedServer {
public:
    explicit StoppedServer(pid_t pid) : pid_(pid) {
        if (kill(pid_, SIGSTOP) != 0) return;
        signalled_ = true;
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        while (!allStopped(threadStates(pid_)) && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ~StoppedServer() { resume(); }
    bool stopped() const { return signalled_ && allStopped(threadStates(pid_)); }
    std::string states() const { return threadStates(pid_); }
    void resume() {
        if (signalled_) kill(pid_, SIGCONT);
        signalled_ = false;
    }

private:
    pid_t pid_;
    bool signalled_ = false;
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

    // The server that really answers on the socket is the one to stop; the
    // desktop's record of it is checked beside it.
    const pid_t listening = listeningProcess();
    ASSERT_GT(listening, 0) << "nothing listens on " << std::getenv("PULSE_SERVER");
    EXPECT_EQ(listening, std::atoi(pid)) << "another process than the desktop's server listens on its socket";
    StoppedServer server(listening);
    ASSERT_TRUE(server.stopped()) << "thread states " << server.states();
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
    // Anything that answered has to have been another server, or this one
    // running again: say which.
    ASSERT_TRUE(server.stopped()) << "the server runs again, thread states " << server.states();
    EXPECT_EQ(PulseAudioCueSoundOutput::create(), nullptr) << "thread states " << server.states();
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
