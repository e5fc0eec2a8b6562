/*
 * Drives the listener that records a spoken instruction, on a hand-run scheduler with fake audio
 * devices. The first two tests call its static helpers directly. The others build a harness in
 * which samples go from the fake input through the capture engine to a speech engine, whose text
 * comes back from finishListening. Each asynchronous call is a task that moves only while the
 * scheduler runs. Harness and listener share one capture engine, so a test can ask it what the
 * listener set.
 */
#include "ZudavavozIze/EditByVoice/CaptureInstructionListener.h"

#include "DictationSpeech/Whisper/WhisperEngine.h"
#include "Platform/Audio/FakeAudioDeviceCatalog.h"
#include "Platform/Audio/FakeAudioInputEngine.h"
#include "Platform/Defaults/InMemoryUserDefaults.h"
#include "Platform/Whisper/FakeWhisperFacility.h"
#include "ZudavavozIze/tests/Personalization/RecordingSpeechEngine.h"
#include "ZudavavozIze/tests/Session/Fakes/SessionFakes.h"
#include "ZudavavozIze/tests/support/RunTask.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

// Gathers chunks until next() gives an empty optional, so it ends only on a stream that has been
// finished. Taking the stream by value keeps it in the coroutine's frame across each wait.
Task<std::vector<AudioChunk>> collect(AsyncStream<AudioChunk> stream) {
    std::vector<AudioChunk> out;
    while (true) {
        std::optional<AudioChunk> chunk = co_await stream.next();
        if (!chunk) break;
        out.push_back(std::move(*chunk));
    }
    co_return out;
}

TEST(CaptureInstructionListener, PadsTheInstructionWithSilence) {
    ManualScheduler scheduler;
    auto parts = AsyncStream<AudioChunk>::make();
    // The chunks differ in rate, so each pad must fit the chunk beside it: 1600 samples at 16 kHz
    // and 4800 at 48 kHz both last 100 ms.
    parts.continuation.yield(AudioChunk{std::vector<float>(1600, 0.5f), 16000, MonotonicTime{1'000'000'000}});
    parts.continuation.yield(AudioChunk{std::vector<float>(4800, 0.5f), 48000, MonotonicTime{1'100'000'000}});
    parts.continuation.finish();
    const std::vector<AudioChunk> chunks = testing::runToEnd(
        scheduler, collect(CaptureInstructionListener::relayAudio(parts.stream, scheduler.pool())));
    ASSERT_EQ(chunks.size(), 4u);
    // The lead pad is 6400 / 16000 = 400 ms of zeros, stamped that much before the first chunk:
    // 1000 - 400 = 600 ms.
    EXPECT_EQ(chunks[0].samples, std::vector<float>(6400, 0.0f));
    EXPECT_EQ(chunks[0].sampleRate, 16000);
    EXPECT_EQ(chunks[0].capturedAt.nanoseconds, 600'000'000);
    EXPECT_EQ(chunks[1].samples.size(), 1600u);
    // The tail pad is 24000 / 48000 = 500 ms. It starts where the last chunk ends: 1100 ms plus
    // its own 100 ms gives 1200 ms.
    EXPECT_EQ(chunks[3].samples, std::vector<float>(24000, 0.0f));
    EXPECT_EQ(chunks[3].capturedAt.nanoseconds, 1'200'000'000);

    // With no chunk there is no rate or time to build a pad from, so an empty stream stays empty
    // instead of turning into silence.
    auto empty = AsyncStream<AudioChunk>::make();
    empty.continuation.finish();
    EXPECT_TRUE(testing::runToEnd(scheduler, collect(CaptureInstructionListener::relayAudio(empty.stream,
                                                                                            scheduler.pool())))
                    .empty());
}

TEST(CaptureInstructionListener, UsesItsOwnQuietCaptureOptions) {
    const AudioCaptureEngine::Options o = CaptureInstructionListener::captureOptions(std::string("mic-2"));
    EXPECT_FALSE(o.alwaysReady);
    EXPECT_FALSE(o.voiceProcessing);
    EXPECT_EQ(o.preRoll, milliseconds(450));
    EXPECT_EQ(o.ringWarmWindow, Duration{});
    EXPECT_EQ(o.inputDeviceUID, std::optional<std::string>("mic-2"));
}

} // namespace
} // namespace quillotte

namespace quillotte {
namespace {

// The scheduler comes first because the speech engine's initialiser calls it, and so it is also
// destroyed last. The level callback holds this, so a harness must not be copied or moved.
struct ListenerHarness {
    ManualScheduler scheduler;
    std::shared_ptr<platform::FakeAudioInputEngine> input = std::make_shared<platform::FakeAudioInputEngine>();
    std::shared_ptr<platform::FakeAudioDeviceCatalog> catalogue =
        std::make_shared<platform::FakeAudioDeviceCatalog>();
    std::shared_ptr<FakeSpeechEngine> speech =
        std::make_shared<FakeSpeechEngine>(scheduler.makeStrand(), scheduler.continuousClock());
    std::shared_ptr<AudioCaptureEngine> capture;
    std::shared_ptr<CaptureInstructionListener> listener;
    std::vector<double> levels;

    ListenerHarness() {
        catalogue->setDevices({{{"mic", "Microphone", 2, true}, 48000}}, "mic");
        capture = AudioCaptureEngine::make({scheduler.makeStrand(), scheduler.continuousClock(),
                                            scheduler.uptimeClock(), input, catalogue, nullptr},
                                           CaptureInstructionListener::captureOptions(std::nullopt));
        listener = std::make_shared<CaptureInstructionListener>(CaptureInstructionListener::Dependencies{
            capture, speech, scheduler.makeStrand(), scheduler.pool(), scheduler.continuousClock(),
            [this](double level) { levels.push_back(level); }});
    }
    // Drops the listener before the capture engine it uses, then moves the clock on an hour so
    // that delayed work due by then runs while the scheduler and levels still exist.
    ~ListenerHarness() {
        listener.reset();
        capture.reset();
        catalogue.reset();
        input.reset();
        scheduler.advance(seconds(3600));
    }
};

TEST(CaptureInstructionListener, RecordsAndGivesTheTrimmedTranscriptOnce) {
    ListenerHarness h;
    h.speech->result.text = "  delete that \n";
    testing::runToEnd(h.scheduler, h.listener->prepareInstruction());
    ASSERT_TRUE(testing::runToEnd(h.scheduler, h.listener->beginListening()).has_value());
    EXPECT_TRUE(h.listener->isListeningForTesting());
    h.input->feed(std::vector<float>(48000, 0.3f));
    h.scheduler.runUntilIdle();
    const auto heard = testing::runToEnd(h.scheduler, h.listener->finishListening());
    ASSERT_TRUE(heard.has_value());
    EXPECT_EQ(*heard, "delete that");
    EXPECT_FALSE(h.levels.empty());
    // The first finish used up the session, so a second has no transcript to give and fails as a
    // cancellation. The failure is asserted first because error() may be read only then.
    const auto again = testing::runToEnd(h.scheduler, h.listener->finishListening());
    ASSERT_FALSE(again.has_value());
    EXPECT_TRUE(again.error().isCancellation());
}

// The ended callback follows each session's end: a restart while listening
// and the release each end one.
TEST(CaptureInstructionListener, SaysWhenEachSessionHasEnded) {
    ListenerHarness h;
    // The callback keeps a reference to this local, which is gone before h is destroyed, so no
    // session may still be open when the test ends.
    int ended = 0;
    h.listener->onListeningEnded = [&] { ++ended; };
    ASSERT_TRUE(testing::runToEnd(h.scheduler, h.listener->beginListening()).has_value());
    EXPECT_EQ(ended, 0);
    // A begin during a session ends the old one and opens a new one, so it succeeds and the count
    // goes from 0 to 1.
    ASSERT_TRUE(testing::runToEnd(h.scheduler, h.listener->beginListening()).has_value());
    EXPECT_EQ(ended, 1);
    ASSERT_TRUE(testing::runToEnd(h.scheduler, h.listener->finishListening()).has_value());
    EXPECT_EQ(ended, 2);
    EXPECT_FALSE(testing::runToEnd(h.scheduler, h.listener->finishListening()).has_value());
    EXPECT_EQ(ended, 2);
}

// The microphone is prepared in the format the speech engine wants: 16 kHz
// for Whisper, where the device records at 48 kHz.
TEST(CaptureInstructionListener, PreparesTheMicrophoneInTheEnginesFormat) {
    ListenerHarness h;
    auto whisper = WhisperEngine::make({h.scheduler.makeStrand(),
                                        h.scheduler.makeStrand(),
                                        h.scheduler.makeStrand(),
                                        h.scheduler.blocking(),
                                        h.scheduler.continuousClock(),
                                        platform::FakeWhisperFacility::make(),
                                        std::make_shared<platform::InMemoryUserDefaults>(),
                                        {},
                                        false},
                                       std::nullopt);
    auto listener = std::make_shared<CaptureInstructionListener>(CaptureInstructionListener::Dependencies{
        h.capture, whisper, h.scheduler.makeStrand(), h.scheduler.pool(), h.scheduler.continuousClock(), {}});
    // Without a model the engine cannot start; the microphone is prepared before that.
    (void)testing::runToEnd(h.scheduler, listener->beginListening());
    EXPECT_EQ(testing::runToEnd(h.scheduler, h.capture->targetSampleRate()), 16000.0);
}

TEST(CaptureInstructionListener, FollowsTheChosenMicrophone) {
    ListenerHarness h;
    testing::runToEnd(h.scheduler, h.listener->useInputDevice(std::string("usb-mic")));
    EXPECT_EQ(testing::runToEnd(h.scheduler, h.capture->currentOptions()).inputDeviceUID,
              std::optional<std::string>("usb-mic"));
    // An empty choice clears the earlier usb-mic instead of leaving it in force.
    testing::runToEnd(h.scheduler, h.listener->useInputDevice(std::nullopt));
    EXPECT_EQ(testing::runToEnd(h.scheduler, h.capture->currentOptions()).inputDeviceUID, std::nullopt);
}

// The user's language, bias phrases and custom model never reach the
// instruction: it is always plain US English.
TEST(CaptureInstructionListener, ConfiguresItsEngineForPlainUsEnglish) {
    ListenerHarness h;
    auto engine =
        std::make_shared<testing::RecordingSpeechEngine>(SpeechEngineCapabilities{true, true, false, true, true});
    auto listener = std::make_shared<CaptureInstructionListener>(CaptureInstructionListener::Dependencies{
        h.capture, engine, h.scheduler.makeStrand(), h.scheduler.pool(), h.scheduler.continuousClock(), {}});
    testing::runToEnd(h.scheduler, listener->prepareInstruction());
    // One prepare configures the engine exactly once. The assertion also guards the index below,
    // and c refers into this vector, so nothing may configure the engine while c is in use.
    ASSERT_EQ(engine->configurations.size(), 1u);
    const SpeechEngineConfiguration& c = engine->configurations[0];
    EXPECT_EQ(c.locale, "en_US");
    EXPECT_TRUE(c.contextualStrings.empty());
    EXPECT_FALSE(c.atypicalSpeech);
    EXPECT_EQ(c.preset, SpeechEnginePreset::longDictation);
    EXPECT_FALSE(c.customLanguageModel.has_value());
}

} // namespace
} // namespace quillotte
