// A microphone that goes away in the middle of a dictation: a sine source
// of the test desktop's sound server, unloaded while the session records.
#include "DictationSpeech/Support/BlockingWait.h"
#include "DictationSpeech/tests/desktop/support/DesktopSpeech.h"
#include "Platform/tests/desktop/helpers/support/X11TestDesktop.h"
#include "DictationSpeech/tests/support/StreamCollection.h"
#include "Platform/Log/ScopedLogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace quillotte {
namespace {

using namespace std::chrono_literals;

// The standard output of a shell command, without its last line break.
std::string output(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
        pclose(pipe);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

// A source made for one test and unloaded when asked or at the end.
class TemporarySource {
public:
    explicit TemporarySource(const std::string& name)
        : module_(output("pactl load-module module-sine-source source_name=" + name + " rate=16000 frequency=440")) {}
    ~TemporarySource() { unload(); }
    bool loaded() const { return !module_.empty() && module_.find_first_not_of("0123456789") == std::string::npos; }
    void unload() {
        if (loaded()) std::system(("pactl unload-module " + module_).c_str());
        module_.clear();
    }

private:
    std::string module_;
};

TEST(CaptureDeviceLoss, TheAudioHeardBeforeTheMicrophoneWentAwayIsKept) {
    if (!std::getenv("QUILLOTTE_DESKTOP")) GTEST_SKIP() << "needs scripts/with-desktop.sh";
    testing::SpeechStack stack;
    TemporarySource source("test_gone");
    ASSERT_TRUE(source.loaded()) << "module-sine-source did not load";
    platform::ScopedLogCapture logs;

    AudioCaptureEngine::Options options;
    options.ringWarmWindow = Duration{};
    options.inputDeviceUID = "test_gone";
    auto capture = stack.prepareCapture(options);
    ASSERT_TRUE(capture) << capture.error();
    auto session = blockingWait(stack.pool, testing::keyDown(*capture));
    ASSERT_TRUE(session) << session.error().text();

    testing::LiveAudio heard(stack.pool, std::move(session->audio));
    ASSERT_TRUE(heard.waitForSeconds(1.0)) << "the tone was recorded";
    const double heardBefore = heard.seconds();
    const auto unloadedAt = std::chrono::steady_clock::now();
    source.unload();
    // The engine has seen the microphone go: it rebuilds after the dictation.
    EXPECT_TRUE(testing::eventually([&] { return blockingWait(stack.pool, (*capture)->hasDeferredRebuild()); }));
    blockingWait(stack.pool, testing::keyUp(*capture));
    const double heldAfter = std::chrono::duration<double>(std::chrono::steady_clock::now() - unloadedAt).count();
    // The session's stream ends at key-up and holds what was heard.
    const auto chunks = heard.finish();
    double samples = 0;
    float loudest = 0;
    for (const auto& chunk : chunks) {
        samples += double(chunk.samples.size());
        for (float s : chunk.samples) loudest = std::max(loudest, std::abs(s));
    }
    // What the tone gave is kept; after it the engine starts again on the
    // same graph and, with the pinned source gone, records the default one.
    std::printf("[ CAPTURE  ] %zu chunks, %.2f s in all (peak %.3f)\n", chunks.size(), samples / 16000, loudest);
    // Everything heard before the microphone went, and nothing twice: no
    // more after it than the key was held then, with what the sound server
    // still had buffered.
    EXPECT_GE(samples / 16000, heardBefore);
    EXPECT_LE(samples / 16000, heardBefore + heldAfter + 1.0);
    EXPECT_GT(loudest, 0.05) << "the tone was heard";

    // The graph is rebuilt after key-up; the next dictation falls back to
    // the default microphone.
    blockingWait(stack.pool, (*capture)->awaitDeferredRebuild());
    auto next = blockingWait(stack.pool, testing::keyDown(*capture));
    ASSERT_TRUE(next) << next.error().text();
    testing::LiveAudio heardNext(stack.pool, std::move(next->audio));
    EXPECT_TRUE(heardNext.waitForSeconds(0.3));
    blockingWait(stack.pool, testing::keyUp(*capture));
    const auto input = blockingWait(stack.pool, (*capture)->lastInputSnapshot());
    ASSERT_TRUE(input);
    EXPECT_EQ(input->deviceUID, "test_mic");
    EXPECT_FALSE(heardNext.finish().empty());
    const auto lines = logs->messages("AudioCapture");
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line == "pinned input device is gone, falling back to the system default";
    }));
    blockingWait(stack.pool, (*capture)->shutDown());
}

} // namespace
} // namespace quillotte
