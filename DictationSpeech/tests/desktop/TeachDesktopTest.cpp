// The voice-training take recorder and system voice against the real sound
// server: a take recorded from the test microphone playing a real
// recording, and the sentence voice heard on the null sink's monitor.
#include "DictationCore/Concurrency/SystemClocks.h"
#include "DictationCore/Teach/ShortSetMap.h"
#include "DictationCore/Teach/TeachStorage.h"
#include "DictationSpeech/Support/BlockingWait.h"
#include "DictationSpeech/Teach/SynthesizerVoice.h"
#include "DictationSpeech/Teach/SystemVoiceSpeaker.h"
#include "DictationSpeech/Teach/TeachTakeService.h"
#include "DictationSpeech/tests/Teach/TeachFakes.h"
#include "DictationSpeech/tests/desktop/support/DesktopSpeech.h"
#include "DictationSpeech/tests/support/AudioFileFrames.h"
#include "Platform/Audio/PulseAudioCapture.h"
#include "Platform/Audio/PulseAudioPcmPlayer.h"
#include "Platform/SpeechSynthesis/EspeakSpeechSynthesizer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace quillotte {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Exercises voice training in both directions against a live sound server. The first test plays a
// recording into the microphone while the take service records, ends the take with a stop signal,
// and follows the result into the audio file, the take store and the short-set map. The second
// speaks through espeak-ng and measures the sound on the sink's monitor, once to the sentence's
// natural end and once against a one-second ceiling. Recording and listening go on while the test
// thread acts, so it learns of their progress through atomics and bounded polling.
template <class Predicate>
bool waitFor(Predicate done, std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    // The condition is tried before the clock is read, so one that already holds passes whatever
    // the limit.
    while (!done()) {
        if (Clock::now() > deadline) return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

class TeachDesktop : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("QUILLOTTE_DESKTOP")) GTEST_SKIP() << "needs scripts/with-desktop.sh";
    }
};

TEST_F(TeachDesktop, ATakeFromTheMicrophoneIsWrittenTranscribedAndStored) {
    // Checked here and not in SetUp, because the voice test uses no recording and can run without
    // this data.
    if (!fs::exists(testing::pocketsphinxData)) GTEST_SKIP() << "needs pocketsphinx-testdata";
    testing::WorkFolder work;
    const auto recording = work.goForward();
    ASSERT_TRUE(recording);
    const auto microphone = testing::TestMicrophone::fromEnvironment("QUILLOTTE_TEST_MIC_DIR");
    testing::SpeechStack stack;
    ASSERT_TRUE(stack.keepReading("test_mic"));
    AudioCaptureEngine::Options options;
    options.ringWarmWindow = Duration{};
    auto capture = stack.prepareCapture(options);
    ASSERT_TRUE(capture) << capture.error();
    const auto format = blockingWait(stack.pool, stack.engine->preferredFormat());
    ASSERT_TRUE(format);

    Strand serviceActor{stack.pool};
    Strand recorderActor{stack.pool};
    SystemWallClock wall;
    std::shared_ptr<SpeechEngine> engine = stack.engine;
    const std::optional<platform::AudioFormat> captureFormat = *format;
    auto service = TeachTakeService::make(
        {serviceActor, recorderActor, stack.clock, wall, *capture,
         [engine, captureFormat]() -> Task<std::optional<TeachTakeEngine>> {
             // The coroutine takes the engine and format as parameters, which are copied into its
             // frame. Captures would stay in the lambda object, a temporary that is gone by the
             // time a suspended task resumes.
             return [](std::shared_ptr<SpeechEngine> e, std::optional<platform::AudioFormat> f)
                        -> Task<std::optional<TeachTakeEngine>> { co_return TeachTakeEngine{e, f}; }(engine, captureFormat);
         },
         nullptr});

    TeachStorage storage(work.path);
    const VoiceSentence sentence{"short-goforward", "Go forward ten meters.", {"g", "ow", "f", "ao", "r", "w", "er", "d"},
                                 std::nullopt, std::nullopt, false};
    // The store picks the path, so the take is written straight to the place where allTakes looks
    // for it further down.
    const auto url = storage.audioURL(sentence.id, TeachSet::shortSet());
    ASSERT_TRUE(url);

    testing::TestStopSignal stop;
    std::atomic<int> levels{0};
    // Spawned and not waited for, since the recording is to run until the stop signal, and this
    // same thread has to play the sound and fire that signal.
    auto take = spawn(stack.pool, service->record(sentence, *url, [&](double) { ++levels; }, stop.function()));
    // The microphone is open once the first level reading arrives.
    ASSERT_TRUE(waitFor([&] { return levels.load() > 0; }, 10s));
    ASSERT_TRUE(microphone.play(*recording));
    std::this_thread::sleep_for(700ms); // the tail reaches the tap
    stop.fire();
    ASSERT_TRUE(waitFor([&] { return take.isFinished(); }, 30s));
    const auto result = *take.finishedValue();
    ASSERT_TRUE(result) << result.error().description();

    const double wer = testing::wordErrorRate("go forward ten meters", result->rawTranscript);
    testing::printWordErrorRate("goforward, a training take", wer, result->rawTranscript);
    EXPECT_LE(wer, 0.5) << result->rawTranscript;
    EXPECT_GT(result->peakLevel, 0.05);
    EXPECT_GT(result->duration, 2.78); // the whole recording, and the pause after it
    EXPECT_LT(result->duration, 10.0);
    ASSERT_EQ(result->audioURL, url);

    // The file decodes back to audio of the take's length.
    const auto decoded = testing::decodeAudioFile(*url);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->channels, 1);
    EXPECT_EQ(decoded->sampleRate, int(format->sampleRate));
    // The length must match to the frame: a take of 3.5 s at 16000 Hz has to decode to 56000
    // frames. Rounding only absorbs the floating-point error of the product.
    EXPECT_EQ(decoded->frames(), std::llround(result->duration * format->sampleRate));
    float loudest = 0;
    for (float s : decoded->samples) loudest = std::max(loudest, std::fabs(s));
    EXPECT_NEAR(loudest, result->peakLevel, 0.1);

    // Stored as the recording controller stores it, and read back.
    TeachTake stored{sentence.id, 0, 0, TeachOutcome::kept, result->reference, result->rawTranscript,
                     result->peakLevel, result->duration, Date::fromUnixSeconds(double(std::time(nullptr))),
                     url->filename().string(), std::nullopt};
    ASSERT_TRUE(storage.saveTakes(stored, TeachSet::shortSet()));
    const auto takes = storage.loadTakes(TeachSet::shortSet());
    ASSERT_EQ(takes.size(), 1u);
    EXPECT_EQ(takes[0].hypothesis, result->rawTranscript);
    // Equal to within a few units in the last place, so a store that rounded its numbers to a few
    // decimals would fail here.
    EXPECT_DOUBLE_EQ(takes[0].peakLevel, result->peakLevel);
    EXPECT_DOUBLE_EQ(takes[0].duration, result->duration);
    EXPECT_EQ(storage.allTakes(), std::vector<fs::path>{*url});
    const auto map = ShortSetMap::build(takes, {sentence});
    ASSERT_TRUE(map);
    EXPECT_EQ(map->map.wordsSaid, 4);
    // Two of the four words is the same allowance as the error rate of 0.5 above.
    EXPECT_GE(map->map.wordsLanded, 2);
    blockingWait(stack.pool, (*capture)->shutDown());
}

// The loudest RMS level on the null sink's monitor, block by block.
class SinkListener {
public:
    // Records from the monitor of test_out, so what is played into that sink arrives here as
    // input. A failed step returns its description and leaves input_ empty, so the destructor then
    // has nothing to stop.
    tl::expected<void, std::string> start() {
        auto connection = platform::PulseAudioCaptureConnection::create("quillotte-teach-listener");
        if (!connection) return tl::unexpected(connection.error().description);
        connection_ = *connection;
        auto input = platform::PulseAudioCapture::create(connection_);
        if (!input) return tl::unexpected(input.error().description);
        (*input)->pinDevice("test_out.monitor");
        const platform::AudioFormat format = (*input)->inputFormat();
        auto tapped = (*input)->installTap(1024, format,
                                           [this](const platform::AudioPcmBuffer& buffer, std::optional<MonotonicTime>) {
                                               double sum = 0;
                                               const float* s = buffer.floatChannel(0);
                                               if (!s) return;
                                               // Samples of one channel lie stride() apart: with a
                                               // stride of 2, frame 3 is element 6. Only channel 0
                                               // is measured.
                                               for (std::uint32_t i = 0; i < buffer.frameLength(); ++i)
                                                   sum += double(s[i * buffer.stride()]) * s[i * buffer.stride()];
                                               // An empty block gives 0; dividing by its length
                                               // would give NaN, which fails every comparison made
                                               // with it.
                                               const double rms = buffer.frameLength() ? std::sqrt(sum / buffer.frameLength()) : 0;
                                               level_.store(rms);
                                               double seen = loudest_.load();
                                               // Only ever raises the maximum: with 0.05 stored, a
                                               // block at 0.03 changes nothing and one at 0.07
                                               // replaces it. A failed exchange reloads seen, so a
                                               // reset() that comes in between is noticed and the
                                               // comparison made again.
                                               while (rms > seen && !loudest_.compare_exchange_weak(seen, rms)) {}
                                           });
        if (!tapped) return tl::unexpected(tapped.error().description);
        auto started = (*input)->start();
        if (!started) return tl::unexpected(started.error().description);
        input_ = std::move(*input);
        return {};
    }
    double loudest() const { return loudest_.load(); }
    double level() const { return level_.load(); }
    void reset() { loudest_.store(0); }
    // The tap writes to the two atomics, which are declared after input_ and so destroyed before
    // it. Stopping in the destructor body comes while they still exist.
    ~SinkListener() {
        if (input_) input_->stop();
    }

private:
    std::shared_ptr<platform::PulseAudioCaptureConnection> connection_;
    std::unique_ptr<platform::AudioInputEngine> input_;
    std::atomic<double> loudest_{0};
    std::atomic<double> level_{0};
};

TEST_F(TeachDesktop, TheSystemVoiceIsHeardAndItsCeilingSilencesIt) {
    auto player = std::shared_ptr<platform::PulseAudioPcmPlayer>(platform::PulseAudioPcmPlayer::create("quillotte-tests"));
    ASSERT_TRUE(player) << "no PulseAudio server";
    auto synthesizer = platform::EspeakSpeechSynthesizer::create(player);
    ASSERT_TRUE(synthesizer) << "espeak-ng did not load";
    EXPECT_EQ(synthesizer->sampleRate(), 22050);
    auto voice = std::make_shared<SynthesizerVoice>(std::move(synthesizer));
    SinkListener listener;
    const auto listening = listener.start();
    ASSERT_TRUE(listening) << listening.error();
    // Quiet before anything is said.
    ASSERT_TRUE(waitFor([&] { return listener.level() < 0.005; }, 5s));
    // Forgets what was heard while waiting for quiet, so the maximum checked after the first
    // sentence belongs to that sentence.
    listener.reset();

    SharedPool pool;
    SystemContinuousClock clock;
    SystemVoiceSpeaker speaker(voice, clock, pool);
    const auto began = Clock::now();
    blockingWait(pool, speaker.speak("Please call me back when you have a moment this afternoon."));
    const auto took = Clock::now() - began;
    EXPECT_GT(listener.loudest(), 0.02);
    EXPECT_GT(took, 1500ms) << "played at its own pace";
    EXPECT_LT(took, 20s) << "ended by the voice, not the ceiling";
    EXPECT_FALSE(voice->isSpeaking());
    EXPECT_EQ(voice->pendingEndsForTesting(), 0u);

    // A sentence far longer than a one-second ceiling is cut off.
    SystemVoiceSpeaker hurried(voice, clock, pool, seconds(1));
    std::string longText;
    // Twelve times nine words makes 108, far more than can be said in a second, so an early return
    // can only come from the ceiling.
    for (int i = 0; i < 12; ++i) longText += "The quick brown fox jumps over the lazy dog. ";
    const auto cutAt = Clock::now();
    blockingWait(pool, hurried.speak(longText));
    const auto cut = Clock::now() - cutAt;
    // The maximum is not reset between the two calls, so the printed RMS covers both of them.
    std::printf("[ VOICE    ] heard at RMS %.3f, spoke for %.1f s, cut off after %.1f s\n", listener.loudest(),
                std::chrono::duration<double>(took).count(), std::chrono::duration<double>(cut).count());
    // Slightly under the ceiling to allow for timing, yet enough to catch a speak() that returns
    // at once.
    EXPECT_GE(cut, 900ms);
    EXPECT_LT(cut, 5s);
    // Polled, unlike the same checks after the first sentence, because the voice may still be
    // winding down when a cut-off speak() returns.
    EXPECT_TRUE(waitFor([&] { return !voice->isSpeaking() && voice->pendingEndsForTesting() == 0; }, 5s));
    // Uses the latest block's level, since the loudest one would still hold the peak of the
    // speech.
    EXPECT_TRUE(waitFor([&] { return listener.level() < 0.005; }, 5s)) << "the voice went on after the ceiling";
}

} // namespace
} // namespace quillotte
