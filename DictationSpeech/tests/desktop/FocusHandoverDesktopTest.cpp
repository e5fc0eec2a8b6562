// "Focus on my voice" through the real PulseAudio capture: the plain graph
// records the test microphone and the voice-processing graph records the
// sound server's echo canceller over it, with a WAV playing into the
// microphone meanwhile.
#include "DictationCore/Concurrency/BlockingPool.h"
#include "DictationCore/Concurrency/DefaultPool.h"
#include "DictationCore/Concurrency/SharedPool.h"
#include "DictationCore/Concurrency/Strand.h"
#include "DictationCore/Concurrency/SystemClocks.h"
#include "DictationSpeech/Capture/AudioCaptureEngine.h"
#include "DictationSpeech/Support/BlockingWait.h"
#include "DictationSpeech/tests/desktop/support/DesktopSpeech.h"
#include "Platform/Audio/PulseAudioDeviceCatalog.h"
#include "Platform/tests/desktop/helpers/support/X11TestDesktop.h"
#include "DictationSpeech/tests/support/StreamCollection.h"
#include "Platform/Audio/PulseAudioCapture.h"
#include "Platform/Log/ScopedLogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace quillotte {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Runs a single dictation per test on an engine with voice processing switched on, and checks
// which of its two inputs the audio comes from while the key is held. The fixture skips unless the
// environment names an echo-cancelling source, then opens one PulseAudio connection that the
// inputs and the device catalog share. Each test prepares the engine, presses the key, waits for
// the focus bring-up, plays a tone, releases the key and reads the tally. What happened is judged
// both by the engine's own accessors and by the log lines captured under AudioCapture.
class FocusHandoverDesktop : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("QUILLOTTE_DESKTOP")) GTEST_SKIP() << "needs scripts/with-desktop.sh";
        const char* canceller = std::getenv("QUILLOTTE_TEST_MIC_EC");
        // A variable that is set but empty counts as absent, and the reason variable is treated
        // the same way, so the skip message then falls back to its generic wording.
        if (!canceller || !*canceller) {
            const char* why = std::getenv("QUILLOTTE_TEST_MIC_EC_MISSING");
            GTEST_SKIP() << "no echo-cancelling source: " << (why && *why ? why : "the desktop has none");
        }
        connection = std::move(*platform::PulseAudioCaptureConnection::create("quillotte-focus-tests"));
    }
    // Hands over the plain input ready-made but the second one as a factory, so the engine decides
    // when that input is created.
    std::shared_ptr<AudioCaptureEngine> makeEngine(std::optional<std::string> inputDeviceUID) {
        auto plain = platform::PulseAudioCapture::create(connection);
        EXPECT_TRUE(plain);
        AudioCaptureEngine::Options options;
        options.ringWarmWindow = Duration{};
        options.voiceProcessing = true;
        options.buildsVoiceProcessingUnitDuringDictation = true;
        options.inputDeviceUID = std::move(inputDeviceUID);
        AudioCaptureEngine::Environment environment{actor, clock, uptime,
                                                    std::shared_ptr<platform::AudioInputEngine>(std::move(*plain)),
                                                    std::make_shared<platform::PulseAudioDeviceCatalog>(connection),
                                                    nullptr};
        // The factory captures its own copy of the shared pointer, so it keeps the connection
        // alive by itself and needs no access to the fixture.
        auto shared = connection;
        environment.makeFocusInput = [shared]() -> std::shared_ptr<platform::AudioInputEngine> {
            auto focus = platform::PulseAudioCapture::create(shared);
            if (!focus) return nullptr;
            return std::shared_ptr<platform::AudioInputEngine>(std::move(*focus));
        };
        // A plain pointer to a fixture member, so an engine must not outlive the fixture; the
        // tests keep theirs in a local.
        environment.blocking = &blocking;
        return AudioCaptureEngine::make(environment, options);
    }

    // A tone of `seconds` written as a WAV and played into the microphone
    // whose feeder reads `micDirVariable`; waits (bounded) until it has played.
    bool playTone(const char* micDirVariable, double seconds) {
        const fs::path wav = work.path / "focus-tone.wav";
        // sox makes the file from no input (-n): a sine gliding from 300 to 900 Hz, scaled to half
        // amplitude. A peak near 0.5 leaves room above the 0.1 that the plain-graph test asks for.
        const std::string make = "sox -n -r 48000 -c 1 -b 16 " + wav.string() + " synth " + std::to_string(seconds) +
                                 " sine 300:900 vol 0.5";
        if (std::system(make.c_str()) != 0) return false;
        const auto microphone = testing::TestMicrophone::fromEnvironment(micDirVariable);
        microphone.queue(wav);
        return microphone.waitUntilPlayed(wav, 60s);
    }

    // Matches only the start of a message, so callers can leave out the measured values that
    // follow. It searches everything captured so far, not just the lines since the previous check.
    bool logged(const std::string& prefix) const {
        const auto lines = logs->messages("AudioCapture");
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(prefix); });
    }

    // Each chunk is divided by its own rate, so chunks of different rates still add up: 1600
    // samples at 16000 Hz count as 0.1 s.
    static double secondsOf(const std::vector<AudioChunk>& chunks) {
        double total = 0;
        for (const auto& c : chunks) total += double(c.samples.size()) / c.sampleRate;
        return total;
    }

    platform::ScopedLogCapture logs;
    // Declared ahead of poolScope and actor, which are built on it: members are destroyed in
    // reverse order, so both are gone before the pool is.
    SharedPool pool;
    DefaultPoolScope poolScope{pool};
    BlockingPool blocking{"capture-focus-test"};
    Strand actor{pool};
    SystemContinuousClock clock;
    SystemUptimeClock uptime;
    std::shared_ptr<platform::PulseAudioCaptureConnection> connection;
    testing::WorkFolder work;
};

TEST_F(FocusHandoverDesktop, TheDictationMovesToTheEchoCancellerAndTheUnitIsReleasedAtKeyUp) {
    auto capture = makeEngine("test_mic48");
    ASSERT_TRUE(blockingWait(pool, capture->prepare(platform::AudioFormat::monoFloat(16000))));
    auto session = blockingWait(pool, testing::keyDown(capture));
    ASSERT_TRUE(session) << session.error().text();
    // The bring-up has to be over before the checks that follow; without this wait they would race
    // the work that writes those log lines.
    blockingWait(pool, capture->awaitFocusBringUp());
    EXPECT_EQ(blockingWait(pool, capture->lastFocusFailure()), std::nullopt);
    EXPECT_TRUE(logged("voice processing graph running ")) << "the echo canceller records";
    EXPECT_TRUE(logged("focus graph ready, hardware "));
    EXPECT_TRUE(blockingWait(pool, capture->holdsVoiceProcessingUnit()));

    testing::LiveAudio heard(pool, std::move(session->audio));
    ASSERT_TRUE(playTone("QUILLOTTE_TEST_MIC48_DIR", 2.0));
    // The tone's end has come through whatever latency the server adds.
    EXPECT_TRUE(heard.waitForSoundThenQuiet(0.01f, 0.3));
    EXPECT_TRUE(testing::eventually([&] { return blockingWait(pool, capture->lastHandoverMilliseconds()).has_value(); }));
    // Read while the key is down but asserted only after key-up, so a handover that never came
    // still ends the dictation before the test stops.
    const auto handover = blockingWait(pool, capture->lastHandoverMilliseconds());
    blockingWait(pool, testing::keyUp(capture));
    ASSERT_TRUE(handover.has_value()) << "the voice-processing graph never took over";
    EXPECT_GE(*handover, 0);
    EXPECT_TRUE(logged("voice processing took over at " + std::to_string(*handover) + " ms (trimmed "));
    for (const auto& line : logs->messages("AudioCapture"))
        if (line.starts_with("voice processing took over") || line.starts_with("voice processing graph running"))
            std::printf("[ FOCUS    ] %s\n", line.c_str());
    EXPECT_TRUE(logged("graph rebuilt after the dictation: voice processing off, the process holds no "
                       "voice-processing unit, "));
    EXPECT_FALSE(blockingWait(pool, capture->holdsVoiceProcessingUnit()));
    EXPECT_EQ(blockingWait(pool, capture->dictationGraphBuildCount()), 2);

    const auto tally = blockingWait(pool, capture->lastTally());
    ASSERT_TRUE(tally);
    EXPECT_EQ(tally->handoverRefusals, 0);
    EXPECT_GE(tally->focusChunks, 10) << "audio kept coming from the echo canceller";
    const auto chunks = heard.finish();
    // The tone lasts 2.0 s and the wait above wants 0.3 s of quiet after it, about 2.3 s together,
    // which leaves 0.1 s of slack.
    EXPECT_GE(secondsOf(chunks), 2.2) << "the whole tone and the tail are in the session";
    EXPECT_GT(tally->peak, 0.01f) << "the echo canceller passes the voice";
    blockingWait(pool, capture->shutDown());
}

// A second graph that cannot start must not cost the user the dictation: the failure is logged and
// kept as a typed error, while the session opened at key-down goes on to the end.
TEST_F(FocusHandoverDesktop, AMicrophoneWithoutAnEchoCancellerStaysWithThePlainGraph) {
    auto capture = makeEngine("test_mic");
    ASSERT_TRUE(blockingWait(pool, capture->prepare(platform::AudioFormat::monoFloat(16000))));
    auto session = blockingWait(pool, testing::keyDown(capture));
    ASSERT_TRUE(session) << session.error().text();
    blockingWait(pool, capture->awaitFocusBringUp());
    EXPECT_TRUE(logged("voice processing could not be enabled on the second engine: no echo-cancelling source for "
                       "test_mic"));
    EXPECT_TRUE(logged("focus on my voice could not be enabled for this dictation ("));
    const auto failure = blockingWait(pool, capture->lastFocusFailure());
    ASSERT_TRUE(failure.has_value());
    EXPECT_TRUE(failure->is<AudioCaptureError::EngineFailed>()) << failure->text();
    EXPECT_FALSE(blockingWait(pool, capture->holdsVoiceProcessingUnit()));

    testing::LiveAudio heard(pool, std::move(session->audio));
    ASSERT_TRUE(playTone("QUILLOTTE_TEST_MIC_DIR", 1.5));
    EXPECT_TRUE(heard.waitForSoundThenQuiet(0.1f, 0.3));
    blockingWait(pool, testing::keyUp(capture));
    const auto tally = blockingWait(pool, capture->lastTally());
    ASSERT_TRUE(tally);
    EXPECT_EQ(tally->focusChunks, 0);
    EXPECT_EQ(tally->handover, std::nullopt);
    EXPECT_EQ(blockingWait(pool, capture->lastHandoverMilliseconds()), std::nullopt);
    EXPECT_EQ(blockingWait(pool, capture->dictationGraphBuildCount()), 0);
    const auto chunks = heard.finish();
    // The tone and the quiet after it come to about 1.8 s, so at most some 0.3 s may be missing.
    EXPECT_GE(secondsOf(chunks), 1.5) << "the plain graph carried the dictation whole";
    EXPECT_GT(tally->peak, 0.1f);
    blockingWait(pool, capture->shutDown());
}

} // namespace
} // namespace quillotte
