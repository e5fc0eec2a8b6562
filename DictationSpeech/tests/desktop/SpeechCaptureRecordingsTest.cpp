// The capture engine's own work on real recordings through PulseAudio: the
// warm ring's pre-roll, and the conversion from a 48 kHz stereo microphone.
#include "DictationCore/Text/Words/WordTokenizer.h"
#include "DictationSpeech/Support/BlockingWait.h"
#include "DictationSpeech/tests/desktop/support/DesktopSpeech.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace quillotte {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::pocketsphinxData;

constexpr const char* goForwardText = "go forward ten meters";

class SpeechCaptureRecordings : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("QUILLOTTE_DESKTOP")) GTEST_SKIP() << "needs scripts/with-desktop.sh";
        if (!fs::exists(pocketsphinxData)) GTEST_SKIP() << "needs pocketsphinx-testdata";
        auto wav = work.goForward();
        ASSERT_TRUE(wav);
        goForward = *wav;
    }

    struct Outcome {
        std::string text;
        std::int64_t preRolledChunks = 0;
        std::int64_t chunks = 0;
    };

    // One dictation of goforward.wav whose session starts `intoPlayback`
    // after the recording was queued (its speech begins about 0.5 s into
    // the file, and playback within about 0.1 s of queueing). With `warm`,
    // the trigger went down before the recording began, so the warm ring
    // hears everything; without, the microphone opens with the session.
    Outcome dictate(bool warm, std::chrono::milliseconds intoPlayback) {
        AudioCaptureEngine::Options options;
        options.ringWarmWindow = warm ? seconds(60) : Duration{};
        auto capture = stack.prepareCapture(options);
        EXPECT_TRUE(capture) << capture.error();
        if (!capture) return {};
        if (warm) {
            blockingWait(stack.pool, (*capture)->keyDownBeforeSession());
            std::this_thread::sleep_for(300ms);
        }
        microphone.queue(goForward);
        std::this_thread::sleep_for(intoPlayback);
        auto started = blockingWait(stack.pool, testing::startDictation(*capture, stack.engine));
        EXPECT_TRUE(started) << started.error();
        if (!started) return {};
        EXPECT_TRUE(microphone.waitUntilPlayed(goForward));
        std::this_thread::sleep_for(700ms); // the tail reaches the tap
        auto result = blockingWait(stack.pool, testing::endDictation(*capture, stack.engine));
        EXPECT_TRUE(result);
        auto tally = blockingWait(stack.pool, (*capture)->lastTally());
        blockingWait(stack.pool, (*capture)->shutDown());
        return {result ? result->text : std::string(), started->session.preRolledChunks, tally ? tally->chunkCount : 0};
    }

    testing::WorkFolder work;
    fs::path goForward;
    testing::TestMicrophone microphone = testing::TestMicrophone::fromEnvironment("QUILLOTTE_TEST_MIC_DIR");
    testing::SpeechStack stack;
};

TEST_F(SpeechCaptureRecordings, TheWarmRingKeepsWordsSpokenBeforeTheSessionStarted) {
    ASSERT_TRUE(stack.keepReading("test_mic"));
    // The session starts about 0.4 s into the speech, after "go".
    const Outcome warm = dictate(true, 1100ms);
    const double wer = testing::wordErrorRate(goForwardText, warm.text);
    testing::printWordErrorRate("goforward, warm ring", wer, warm.text);
    std::printf("[ CAPTURE  ] warm: %ld chunks, %ld of them pre-rolled\n", long(warm.chunks), long(warm.preRolledChunks));
    ASSERT_TRUE(blockingWait(stack.pool, stack.engine->prepare("en_US")));
    const Outcome cold = dictate(false, 1100ms);
    testing::printWordErrorRate("goforward, cold microphone", testing::wordErrorRate(goForwardText, cold.text), cold.text);
    std::printf("[ CAPTURE  ] cold: %ld chunks, %ld of them pre-rolled\n", long(cold.chunks), long(cold.preRolledChunks));

    EXPECT_GE(warm.preRolledChunks, 1);
    EXPECT_LE(wer, 0.5) << warm.text;
    const std::string heard = " " + WordTokenizer::foldedWords(warm.text) + " ";
    EXPECT_NE(heard.find(" go "), std::string::npos) << warm.text;
    // Without the ring the session begins when the microphone opens: nothing
    // from before, and less audio for the same stretch of the recording.
    EXPECT_EQ(cold.preRolledChunks, 0);
    EXPECT_GT(warm.chunks, cold.chunks);
}

TEST_F(SpeechCaptureRecordings, A48kHzStereoMicrophoneIsConvertedForTheRecogniser) {
    const auto microphone48 = testing::TestMicrophone::fromEnvironment("QUILLOTTE_TEST_MIC48_DIR");
    AudioCaptureEngine::Options options;
    options.ringWarmWindow = Duration{};
    options.inputDeviceUID = "test_mic48";
    auto capture = stack.prepareCapture(options);
    ASSERT_TRUE(capture) << capture.error();
    const auto input = blockingWait(stack.pool, (*capture)->lastInputSnapshot());
    ASSERT_TRUE(input);
    EXPECT_EQ(input->deviceUID, "test_mic48");
    EXPECT_EQ(input->sampleRate, 48000);
    EXPECT_EQ(input->channelCount, 2);
    EXPECT_EQ(blockingWait(stack.pool, (*capture)->targetSampleRate()), 16000);

    auto started = blockingWait(stack.pool, testing::beginDictation(*capture, stack.engine));
    ASSERT_TRUE(started) << started.error();
    EXPECT_EQ(started->session.sampleRate, 16000);
    ASSERT_TRUE(microphone48.play(goForward));
    std::this_thread::sleep_for(700ms); // the tail reaches the tap
    auto result = blockingWait(stack.pool, testing::endDictation(*capture, stack.engine));
    ASSERT_TRUE(result);
    const double wer = testing::wordErrorRate(goForwardText, result->text);
    testing::printWordErrorRate("goforward at 48 kHz stereo", wer, result->text);
    EXPECT_LE(wer, 0.5) << result->text;
    blockingWait(stack.pool, (*capture)->shutDown());
}

} // namespace
} // namespace quillotte
