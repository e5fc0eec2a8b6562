/*
 * Exercises the capture path from its small parts up to the whole engine. The ring buffer, level
 * smoother, format bridge and resampler are tested alone, then the sink that joins pre-roll and
 * live audio, then the engine over a fake input and device catalogue. A manual scheduler runs the
 * engine's tasks, so waits pass only when a test advances the clock. Engine tests mostly follow
 * one order: prepare, start a session, feed audio, stop, and then read the stream. Results are
 * judged by chunk counts, sample values, device state and log lines.
 */
#include "DictationCore/Concurrency/Spawn.h"
#include "DictationSpeech/Capture/AudioCaptureEngine.h"
#include "DictationSpeech/Capture/AudioFormatBridge.h"
#include "DictationSpeech/Capture/AudioResampler.h"
#include "DictationSpeech/Capture/CaptureSink.h"
#include "DictationSpeech/Capture/LevelSmoother.h"
#include "DictationSpeech/tests/support/StreamCollection.h"
#include "Platform/Audio/FakeAudioDeviceCatalog.h"
#include "Platform/Audio/FakeAudioInputEngine.h"
#include "Platform/Log/ScopedLogCapture.h"

#include "TestSupport/Concurrency/ManualScheduler.h"
#include <limits>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace quillotte {
namespace {

using platform::AudioFormat;

// Builds a chunk of constant level. The time is a raw nanosecond count that the ring test uses as
// a label, to tell which chunks survived.
AudioChunk chunkOf(std::size_t samples, double rate, std::int64_t at) {
    return AudioChunk{std::vector<float>(samples, 0.1f), rate, MonotonicTime{at}};
}

// Runs the task until the scheduler is idle, with the clock standing still. Void tasks return
// nothing; a task that waits for time has to be spawned and advanced instead.
template <class T>
T run(ManualScheduler& scheduler, Task<T> task) {
    auto handle = spawn(scheduler.main(), std::move(task));
    scheduler.runUntilIdle();
    EXPECT_TRUE(handle.isFinished());
    if constexpr (!std::is_void_v<T>) return *handle.finishedValue();
}

// Collects until the stream ends, so a session has to be stopped before its audio is drained;
// otherwise the collecting task would not finish.
template <class T>
std::vector<T> drain(ManualScheduler& scheduler, AsyncStream<T> stream) {
    return run(scheduler, testing::collectAll(std::move(stream)));
}

TEST(AudioRingBuffer, KeepsTheNewestWithinCapacityAndGivesWholeChunksOfPreRoll) {
    AudioRingBuffer ring(seconds(1));
    for (int i = 0; i < 5; ++i) ring.append(chunkOf(6400, 16000, i)); // 0.4 s each
    // Two chunks make 0.8 s; a third would make 1.2 s and exceed the one second allowed, so the
    // oldest are dropped.
    EXPECT_EQ(ring.chunks.size(), 2u);
    EXPECT_EQ(ring.total, milliseconds(800));
    // One chunk covers only 400 of the 500 ms asked for. Chunks are not cut, so a second is taken
    // and 800 ms come back, beginning with the chunk labelled 3.
    auto head = ring.suffix(milliseconds(500));
    ASSERT_EQ(head.size(), 2u);
    EXPECT_EQ(head.front().capturedAt.nanoseconds, 3);
    ring.append(chunkOf(32000, 16000, 9)); // a single 2 s chunk stays alone
    EXPECT_EQ(ring.chunks.size(), 1u);
    EXPECT_TRUE(ring.suffix(Duration{}).empty());
}

TEST(LevelSmoother, RisesWithTheAttackAndSnapsNearTheTarget) {
    LevelSmoother s{milliseconds(40), milliseconds(120), 0};
    // The share of the distance covered in one step is 1 - exp(-step / attack). Here 10 ms over 40
    // ms gives 0.25 in the exponent, and about 0.22 of the way from 0 to 1.
    EXPECT_NEAR(s.next(milliseconds(10), 1), 1 - std::exp(-0.25), 1e-9);
    s.value = 0.9996;
    // The exponential step alone would give about 0.9997, so an exact 1.0 shows the snap.
    EXPECT_EQ(s.next(milliseconds(10), 1), 1.0);
    // A step of zero length goes straight to the target instead of leaving the value where it was.
    EXPECT_EQ(s.next(Duration{}, 0.5), 0.5);
}

TEST(AudioFormatBridge, BuffersSamplesAndLevels) {
    const AudioFormat int16{AudioFormat::CommonFormat::int16, 16000, 1, false};
    const std::vector<float> in{1.0f, -1.0f, -1.5f};
    auto buffer = AudioFormatBridge::makeBuffer(in, int16);
    ASSERT_TRUE(buffer);
    // Samples are scaled by 32767, so 1.0 and -1.0 land on symmetric values. -1.5 would scale to
    // about -49150 and is clamped to the type's lowest value, -32768.
    EXPECT_EQ(buffer->int16Channel(0)[0], 32767);
    EXPECT_EQ(buffer->int16Channel(0)[1], -32767);
    EXPECT_EQ(buffer->int16Channel(0)[2], -32768);
    EXPECT_EQ(AudioFormatBridge::monoSamples(*buffer)[0], 1.0f);
    EXPECT_EQ(AudioFormatBridge::describe(int16), "16000 Hz, 1 ch, int16, deinterleaved");

    auto stereo = platform::AudioPcmBuffer::make(AudioFormat::standard(48000, 2), 1);
    stereo->setFrameLength(1);
    stereo->floatChannel(0)[0] = 0.2f;
    stereo->floatChannel(1)[0] = 0.4f;
    EXPECT_NEAR(AudioFormatBridge::monoSamples(*stereo)[0], 0.3f, 1e-6);
    auto wide = platform::AudioPcmBuffer::make(AudioFormat::standard(48000, 2), 4);
    // Room is not the obstacle, as the destination holds 4 frames and the source has 1. The
    // destination is stereo, and fold refuses it.
    EXPECT_FALSE(AudioFormatBridge::fold(*stereo, *wide));
    auto f64 = platform::AudioPcmBuffer::make({AudioFormat::CommonFormat::float64, 16000, 1, false}, 2);
    f64->setFrameLength(2);
    // A sample type that is not handled gives an empty result.
    EXPECT_TRUE(AudioFormatBridge::monoSamples(*f64).empty());

    // A stereo microphone delivers interleaved frames: L R L R.
    const std::vector<float> frames{0.2f, 0.4f, -0.2f, -0.6f};
    auto interleaved = platform::AudioPcmBuffer::make({AudioFormat::CommonFormat::float32, 48000, 2, true}, 2);
    interleaved->setFrameLength(2);
    // With interleaved data channel 0's pointer reaches every sample, so one copy fills both
    // channels. The folded frames are then the averages (0.2 + 0.4) / 2 = 0.3 and (-0.2 - 0.6) / 2
    // = -0.4.
    std::copy(frames.begin(), frames.end(), interleaved->floatChannel(0));
    auto mono = platform::AudioPcmBuffer::make(AudioFormat::monoFloat(48000), 2);
    ASSERT_TRUE(AudioFormatBridge::fold(*interleaved, *mono));
    EXPECT_NEAR(mono->floatChannel(0)[0], 0.3f, 1e-6);
    EXPECT_NEAR(mono->floatChannel(0)[1], -0.4f, 1e-6);
    // Two mono samples become two stereo frames, each sample written to both channels.
    auto interleaved16 = AudioFormatBridge::makeBuffer(std::vector<float>{0.5f, -1.0f},
                                                       {AudioFormat::CommonFormat::int16, 48000, 2, true});
    ASSERT_TRUE(interleaved16);
    // Channel 1's pointer starts one element in, and frames lie two elements apart, so index 2 is
    // the second frame.
    EXPECT_EQ(interleaved16->int16Channel(1)[2], -32767); // frame 1 of the right channel
    const std::vector<float> back = AudioFormatBridge::monoSamples(*interleaved16);
    ASSERT_EQ(back.size(), 2u);
    // 0.5 scales to 16383.5 and is rounded to 16384, so the value read back is slightly above 0.5.
    EXPECT_NEAR(back[0], 16384.0f / 32767.0f, 1e-6);
    EXPECT_EQ(back[1], -1.0f);

    // A subnormal RMS is still finite and above zero, so it is the result; only a non-finite one reads as 0.
    EXPECT_NEAR(LevelSmoother::rootMeanSquare(std::vector<float>(4, 1e-39f)), 1e-39f, 1e-44f) << "subnormal";
    EXPECT_GT(LevelSmoother::rootMeanSquare(std::vector<float>(4, 1e-39f)), 0.0f) << "subnormal";
    EXPECT_EQ(LevelSmoother::rootMeanSquare(std::vector<float>{1.0f, std::numeric_limits<float>::infinity()}), 0.0f);
    EXPECT_EQ(LevelSmoother::rootMeanSquare(std::vector<float>{std::numeric_limits<float>::quiet_NaN()}), 0.0f);
    EXPECT_EQ(LevelSmoother::normalizedLevel(1.0f, -50), 1.0);
    // A level of 0.003 is about -50.5 dB, just under the -50 dB floor, and reads as 0. Full scale
    // is 0 dB and reads as 1.
    EXPECT_EQ(LevelSmoother::normalizedLevel(0.003f, -50), 0.0);
}

TEST(AudioResampler, KeepsOneConverterPerInputRateAndCarriesTheSignal) {
    AudioResampler resampler(AudioFormat::monoFloat(16000));
    std::vector<float> tone(4800);
    // A 440 Hz sine at half amplitude; 2764.6013 is its angular frequency in radians per second.
    for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = float(0.5 * std::sin(double(i) * 2764.6013 / 48000));
    // 4800 frames at 48 kHz become 1600 at 16 kHz; the remaining 32 are headroom.
    EXPECT_EQ(resampler.outputCapacity(4800, 48000), 1632u);
    // Input already at the output rate passes without a converter being made.
    auto same = resampler.convert(std::vector<float>(160, 0.1f), 16000);
    ASSERT_TRUE(same);
    EXPECT_FALSE(resampler.hasConverter());
    std::size_t produced = 0;
    // The same converter serves all ten blocks of 0.1 s. Its filter delay is therefore paid once,
    // and the total stays near 16000 frames.
    for (int i = 0; i < 10; ++i) {
        auto out = resampler.convert(tone, 48000);
        ASSERT_TRUE(out);
        produced += out->frameLength();
    }
    EXPECT_NEAR(double(produced), 16000.0, 400.0); // one continuous second, less the filter's delay
    EXPECT_FALSE(resampler.convert({}, 48000).has_value());
    (void)resampler.convert(tone, 44100);
    // A new input rate replaces the converter, as its input format now shows.
    EXPECT_EQ(resampler.inputFormat()->sampleRate, 44100);
}

// The three streams a session writes to. Levels and hand-over keep only the newest value, so a
// slow reader sees the latest one rather than a backlog.
struct SinkStreams {
    AsyncStream<AudioChunk>::Parts audio = AsyncStream<AudioChunk>::make();
    AsyncStream<AudioLevel>::Parts levels = AsyncStream<AudioLevel>::make(StreamBuffering::bufferingNewest(1));
    AsyncStream<CaptureSink::Handover>::Parts handover =
        AsyncStream<CaptureSink::Handover>::make(StreamBuffering::bufferingNewest(1));
};

TEST(CaptureSink, SessionBeginsWithPreRollAndCountsOnlyLivePeak) {
    platform::ScopedLogCapture capture;
    CaptureSink sink(seconds(1));
    sink.accept(std::vector<float>(1600, 0.9f), 16000, MonotonicTime{1}, std::nullopt, CaptureSink::Source::plain);
    EXPECT_EQ(sink.ringChunkCountForTesting(), 0u); // idle drops
    sink.startRing();
    for (int i = 0; i < 10; ++i)
        sink.accept(std::vector<float>(1600, 0.5f), 16000, MonotonicTime{i}, std::nullopt, CaptureSink::Source::plain);
    // Audio from the focus source must not enter the ring. If it did, the pre-roll would hold
    // chunks 6 to 9 and 99, and the first chunk time checked below would be 6 instead of 5.
    sink.accept(std::vector<float>(1600, 0.5f), 16000, MonotonicTime{99}, std::nullopt, CaptureSink::Source::focus);
    SinkStreams s;
    const auto preRolled = sink.beginSession(s.audio.continuation, s.levels.continuation, milliseconds(450),
                                             std::nullopt, s.handover.continuation);
    // Four chunks of 100 ms fall short of 450 ms, so five whole ones are taken and the actual span
    // is 500 ms. They move into the session, which leaves the ring empty.
    EXPECT_EQ(preRolled, 5);
    EXPECT_EQ(sink.preRollSpan(), milliseconds(500));
    EXPECT_EQ(sink.ringChunkCountForTesting(), 0u);
    sink.accept(std::vector<float>(1600, -0.25f), 16000, MonotonicTime{20}, std::nullopt, CaptureSink::Source::plain);
    const CaptureSink::Tally tally = sink.endSession();
    EXPECT_EQ(tally.chunkCount, 6);
    // The peak is an absolute value from live audio only: 0.25 from the -0.25 chunk, not 0.5 from
    // the pre-roll. The chunk count does include the pre-roll, 5 + 1.
    EXPECT_FLOAT_EQ(tally.peak, 0.25f);
    EXPECT_EQ(tally.firstChunkAt, MonotonicTime{5});
    EXPECT_EQ(tally.lastChunkAt, MonotonicTime{20});
    // Ending a session that has already ended gives the same tally again.
    EXPECT_EQ(sink.endSession(), tally);
}

// Switches a running session from the plain source to the focus source and compares the second
// one's host time with the end of the first. At 48 kHz a 5 ms overlap is 240 samples to trim, and
// a 50 ms gap is 2400 samples. After trimming, the new audio begins exactly at the plain end,
// which is why the overlap row expects that time. A gap of 150 ms is refused.
TEST(CaptureSink, HandOverTrimsAnOverlapAndRefusesALongGap) {
    struct Row {
        const char* name;
        std::int64_t focusHostOffsetNs; // relative to the plain timeline end
        std::optional<CaptureSink::Handover> expected;
        std::int64_t refusals;
    };
    const std::int64_t plainHost = 1'000'000'000;
    const std::int64_t plainEnd = plainHost + 100'000'000; // 4800 samples at 48 kHz
    // clang-format off
    const Row rows[] = {
        {"overlap5ms", -5'000'000,  CaptureSink::Handover{MonotonicTime{plainEnd}, 240, 0}, 0},
        {"gap50ms",     50'000'000, CaptureSink::Handover{MonotonicTime{plainEnd + 50'000'000}, 0, 2400}, 0},
        {"gap150ms",   150'000'000, std::nullopt, 1},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CaptureSink sink(seconds(1));
        SinkStreams s;
        sink.beginSession(s.audio.continuation, s.levels.continuation, Duration{}, std::nullopt, s.handover.continuation);
        sink.accept(std::vector<float>(4800, 0.1f), 48000, MonotonicTime{1}, MonotonicTime{plainHost},
                    CaptureSink::Source::plain);
        sink.accept(std::vector<float>(4800, 0.1f), 48000, MonotonicTime{2}, MonotonicTime{plainEnd + row.focusHostOffsetNs},
                    CaptureSink::Source::focus);
        // This chunk has no host time. After an accepted hand-over it simply follows on; after a
        // refusal it is dropped too, without counting as a second refusal.
        sink.accept(std::vector<float>(4800, 0.1f), 48000, MonotonicTime{3}, std::nullopt, CaptureSink::Source::focus);
        const auto tally = sink.endSession();
        EXPECT_EQ(tally.handover, row.expected);
        EXPECT_EQ(tally.handoverRefusals, row.refusals);
        // One plain and two focus chunks when the hand-over took place, otherwise the plain one
        // alone.
        EXPECT_EQ(tally.chunkCount, row.expected ? 3 : 1);
    }
}

// A complete engine over fakes, with one stereo 48 kHz microphone as the default input. The engine
// is built in the constructor body because the catalogue must list its device first.
struct EngineFixture {
    ManualScheduler scheduler;
    platform::ScopedLogCapture logs;
    std::shared_ptr<platform::FakeAudioInputEngine> input = std::make_shared<platform::FakeAudioInputEngine>();
    std::shared_ptr<platform::FakeAudioDeviceCatalog> catalogue = std::make_shared<platform::FakeAudioDeviceCatalog>();
    std::shared_ptr<AudioCaptureEngine> engine;

    explicit EngineFixture(AudioCaptureEngine::Options options = zeroWindow()) {
        catalogue->setDevices({{{"mic", "Microphone", 2, true}, 48000}}, "mic");
        engine = AudioCaptureEngine::make({scheduler.makeStrand(), scheduler.continuousClock(), scheduler.uptimeClock(),
                                           input, catalogue, nullptr},
                                          options);
    }
    // The engine's watchers hold it weakly and wait on the fakes' streams:
    // dropping the engine and the fakes ends those streams, and the scheduler
    // runs the watchers to their end before it goes.
    ~EngineFixture() {
        engine.reset();
        catalogue.reset();
        input.reset();
        // An hour is far more than the waits used in these tests, so pending timers run out and
        // let their tasks finish.
        scheduler.advance(seconds(3600));
    }
    // Without a warm window the microphone closes as soon as a session stops, so tests can check
    // isRunning right away.
    static AudioCaptureEngine::Options zeroWindow() {
        AudioCaptureEngine::Options o;
        o.ringWarmWindow = Duration{};
        return o;
    }
    // `seconds` of stereo 48 kHz audio at a constant level.
    void speak(double secondsOfAudio, float value) {
        // The count is doubled because both channels are interleaved: half a second is 24000
        // frames and 48000 values.
        input->feed(std::vector<float>(std::size_t(secondsOfAudio * 48000) * 2, value));
    }
};

TEST(AudioCaptureEngine, SpeechJustBeforeTheSessionIsKeptAsPreRollWhenTheMicrophoneIsWarm) {
    EngineFixture f;
    ASSERT_TRUE(run(f.scheduler, f.engine->prepare(AudioFormat::monoFloat(16000))));
    EXPECT_FALSE(f.input->isRunning());
    // The key press alone opens the microphone, before a session exists; audio fed from here on
    // can only reach the session through the ring.
    run(f.scheduler, f.engine->keyDownBeforeSession());
    EXPECT_TRUE(f.input->isRunning());
    f.speak(1.0, 0.4f); // words said between trigger-down and the hold threshold
    auto session = run(f.scheduler, f.engine->startSession());
    ASSERT_TRUE(session);
    // A whole second was spoken, but only the newest 500 ms are taken, as five chunks of 100 ms.
    EXPECT_EQ(session->preRolledChunks, 5);
    EXPECT_EQ(session->sampleRate, 16000);
    f.speak(0.5, 0.2f);
    run(f.scheduler, f.engine->stopSession());
    EXPECT_FALSE(f.input->isRunning()); // zero warm window: closed at key-up
    auto chunks = drain(f.scheduler, std::move(session->audio));
    // Five pre-rolled chunks and five from the half second spoken during the session.
    ASSERT_EQ(chunks.size(), 10u);
    // Sample 800 is the middle of a 1600-sample chunk, clear of its edges. The tolerance leaves
    // room for small deviations from resampling.
    for (std::size_t i = 0; i < 5; ++i) EXPECT_NEAR(chunks[i].samples[800], 0.4f, 0.02f) << i;
    EXPECT_NEAR(chunks[9].samples[800], 0.2f, 0.02f);
    EXPECT_EQ(chunks[0].samples.size(), 1600u);
    const auto lines = f.logs->messages("AudioCapture");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "session started, head covered 500 ms before key-down (5 chunks)"),
              lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "the dictation ended: the microphone is closed until the next key"),
              lines.end());
}

// With no format asked for, a session carries the device's own rate, its
// channels folded into one, for the speech engine to resample.
TEST(AudioCaptureEngine, WithNoFormatTheDevicesRateComesInOneChannel) {
    EngineFixture f;
    ASSERT_TRUE(run(f.scheduler, f.engine->prepare(std::nullopt)));
    auto session = run(f.scheduler, f.engine->startSession());
    ASSERT_TRUE(session);
    EXPECT_EQ(session->sampleRate, 48000);
    f.speak(0.5, 0.3f);
    run(f.scheduler, f.engine->stopSession());
    std::size_t samples = 0;
    for (const AudioChunk& chunk : drain(f.scheduler, std::move(session->audio))) {
        EXPECT_EQ(chunk.sampleRate, 48000);
        EXPECT_NEAR(chunk.samples.front(), 0.3f, 0.001f);
        samples += chunk.samples.size();
    }
    // Half a second at 48 kHz. If the two channels were passed on without folding, the count would
    // be 48000.
    EXPECT_EQ(samples, 24000u) << "half a second of one channel";
}

// The build checks the conversion with a test tone through the very box the
// tap uses; none of the tone may open the first dictation.
TEST(AudioCaptureEngine, TheConversionChecksToneNeverReachesADictation) {
    EngineFixture f;
    ASSERT_TRUE(run(f.scheduler, f.engine->prepare(AudioFormat::monoFloat(16000))));
    auto session = run(f.scheduler, f.engine->startSession());
    ASSERT_TRUE(session);
    f.speak(0.3, 0.0f);
    run(f.scheduler, f.engine->stopSession());
    const auto chunks = drain(f.scheduler, std::move(session->audio));
    // Only the 0.3 s that were fed arrive, as three chunks of 100 ms; an extra chunk would have to
    // come from somewhere else.
    ASSERT_EQ(chunks.size(), 3u);
    float loudest = 0;
    for (const AudioChunk& chunk : chunks)
        for (float s : chunk.samples) loudest = std::max(loudest, std::fabs(s));
    // The comparison is exact because a remnant of the tone in the converter's filter would show
    // up as small non-zero samples at the start.
    EXPECT_EQ(loudest, 0.0f) << "the microphone heard silence";
}

TEST(AudioCaptureEngine, ErrorsOfCaptureAreTypedAndKeepTheState) {
    {
        EngineFixture f;
        auto early = run(f.scheduler, f.engine->startSession());
        EXPECT_EQ(early.error(), AudioCaptureError::notPrepared());
        // Neither a usable format nor any device leads to deviceUnavailable. The next block keeps
        // the device and removes only the format, which leads to deviceNotReady.
        f.input->setFormat({});
        f.catalogue->setDevices({}, std::nullopt);
        EXPECT_EQ(run(f.scheduler, f.engine->prepare(std::nullopt)).error(), AudioCaptureError::deviceUnavailable());
    }
    {
        EngineFixture f;
        f.input->setFormat({});
        // Spawned rather than run, because prepare waits and tries again while the device is not
        // ready. It gives up within the 240 ms advanced here, having logged the wait twice.
        auto prepared = spawn(f.scheduler.main(), f.engine->prepare(std::nullopt));
        f.scheduler.runUntilIdle();
        f.scheduler.advance(milliseconds(240));
        ASSERT_TRUE(prepared.isFinished());
        EXPECT_EQ(prepared.finishedValue()->error(), AudioCaptureError::deviceNotReady());
        const auto lines = f.logs->messages("AudioCapture");
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const std::string& l) { return l.starts_with("the input is not ready yet"); }),
                  2);
    }
    {
        EngineFixture f;
        ASSERT_TRUE(run(f.scheduler, f.engine->prepare(AudioFormat::monoFloat(16000))));
        auto first = run(f.scheduler, f.engine->startSession());
        ASSERT_TRUE(first);
        // The refused second start must not disturb the first session, whose stream is still fed
        // and read below.
        EXPECT_EQ(run(f.scheduler, f.engine->startSession()).error(), AudioCaptureError::alreadyRunning());
        f.speak(0.3, 0.3f);
        // The device goes away mid-session: what was captured stays in the stream.
        f.input->failStarts(platform::AudioInputFailure{6, "No such entity"});
        f.catalogue->setDevices({}, std::nullopt);
        f.input->loseDevice("the input stream ended");
        f.scheduler.runUntilIdle();
        // A rebuild is not carried out under a running session; it is noted and left for later.
        EXPECT_TRUE(run(f.scheduler, f.engine->hasDeferredRebuild()));
        run(f.scheduler, f.engine->stopSession());
        auto chunks = drain(f.scheduler, std::move(first->audio));
        // The 0.3 s spoken before the loss are still there as three chunks, and the stream ends
        // normally.
        EXPECT_EQ(chunks.size(), 3u);
    }
}

TEST(AudioCaptureEngine, AFailingStartEndsTheSessionWithEngineFailed) {
    EngineFixture f;
    ASSERT_TRUE(run(f.scheduler, f.engine->prepare(AudioFormat::monoFloat(16000))));
    f.input->failStarts(platform::AudioInputFailure{-3, "refused"});
    auto session = run(f.scheduler, f.engine->startSession());
    // The platform's numeric code is carried as text.
    EXPECT_EQ(session.error(), AudioCaptureError::engineFailed("-3"));
    // Each key-down interval is ended exactly once.
    for (const char* name : {"keyDownToEngineRunning", "keyDownToFirstBuffer"}) {
        const auto signposts = f.logs->signposts("Latency");
        EXPECT_EQ(std::count_if(signposts.begin(), signposts.end(),
                                [&](const platform::SignpostEntry& e) {
                                    return e.name == name && e.phase == platform::SignpostPhase::end;
                                }),
                  1)
            << name;
    }
    f.input->failStarts(std::nullopt);
    // The failure leaves the engine prepared: once the input works again, a session starts without
    // another prepare.
    EXPECT_TRUE(run(f.scheduler, f.engine->startSession()).has_value());
}

// A shut-down is one step on the actor: a session asked for meanwhile comes
// before it or after it, never in the middle with the graph torn down under it.
TEST(AudioCaptureEngine, ASessionAskedForDuringAShutDownIsRefused) {
    EngineFixture f;
    ASSERT_TRUE(run(f.scheduler, f.engine->prepare(AudioFormat::monoFloat(16000))));
    auto down = spawn(f.scheduler.main(), f.engine->shutDown());
    // Both tasks are queued before the scheduler runs, so the start is already waiting while the
    // shut-down is carried out.
    auto start = spawn(f.scheduler.main(), f.engine->startSession());
    f.scheduler.runUntilIdle();
    ASSERT_TRUE(down.isFinished() && start.isFinished());
    ASSERT_FALSE(start.finishedValue()->has_value()) << "a session began in the middle of the shut-down";
    // The shut-down discards what prepare built, so the start is told to prepare again and does
    // not open the microphone.
    EXPECT_EQ(start.finishedValue()->error(), AudioCaptureError::notPrepared());
    EXPECT_FALSE(f.input->isRunning());
}

TEST(AudioCaptureEngine, ConfigurationBurstsBecomeOneDebouncedRebuild) {
    EngineFixture f;
    ASSERT_TRUE(run(f.scheduler, f.engine->prepare(AudioFormat::monoFloat(16000))));
    f.catalogue->setDevices({{{"usb", "USB", 1, true}, 44100}}, "usb");
    f.input->setFormat({AudioFormat::CommonFormat::float32, 44100, 1, true});
    // Three notices arrive together, with no time passing between them.
    for (int i = 0; i < 3; ++i) f.catalogue->change(platform::AudioHardwareChange::defaultInputDeviceChanged);
    f.scheduler.runUntilIdle();
    f.scheduler.advance(milliseconds(500));
    // One build from prepare and one rebuild for the whole burst; a rebuild for each notice would
    // give 4.
    EXPECT_EQ(run(f.scheduler, f.engine->graphBuildCount()), 2);
    EXPECT_EQ(run(f.scheduler, f.engine->lastInputSnapshot())->deviceUID, "usb");
}

// With no device chosen, or the chosen one gone, the graph is pinned to the
// default input of the moment it is built, and a rebuild pins the new default.
TEST(AudioCaptureEngine, TheGraphIsPinnedToTheDefaultInputOfItsBuild) {
    struct Row {
        std::optional<std::string> chosen;
        bool gone;
    };
    // The headset in the second row is not in the catalogue, so both rows end up on the default
    // microphone. They differ only in the fallback log line, which appears once when a chosen
    // device is missing.
    for (const Row& row : {Row{std::nullopt, false}, Row{"usb-headset", true}}) {
        SCOPED_TRACE(row.chosen.value_or("no device chosen"));
        auto options = EngineFixture::zeroWindow();
        options.inputDeviceUID = row.chosen;
        EngineFixture f(options);
        ASSERT_TRUE(run(f.scheduler, f.engine->prepare(AudioFormat::monoFloat(16000))));
        EXPECT_EQ(f.input->pinnedDevice(), std::optional<std::string>("mic"));
        const auto lines = f.logs->messages("AudioCapture");
        EXPECT_EQ(
            std::count(lines.begin(), lines.end(), "pinned input device is gone, falling back to the system default"),
            row.gone ? 1 : 0);
        // The old microphone stays in the list. The pin must therefore move because the default
        // changed, not because the pinned device disappeared.
        f.catalogue->setDevices({{{"mic", "Microphone", 2, true}, 48000}, {{"usb", "USB", 1, true}, 44100}}, "usb");
        f.catalogue->change(platform::AudioHardwareChange::defaultInputDeviceChanged);
        f.scheduler.runUntilIdle();
        f.scheduler.advance(milliseconds(500));
        EXPECT_EQ(run(f.scheduler, f.engine->graphBuildCount()), 2);
        EXPECT_EQ(f.input->pinnedDevice(), std::optional<std::string>("usb"));
    }
}

// The sleep seam stands in for the ring's wind-down only: a rebuild still
// waits its 120 ms on the continuous clock.
TEST(AudioCaptureEngine, TheRebuildWaitsOnTheClockAlsoWithASleepSeam) {
    EngineFixture f;
    std::vector<Duration> asked;
    AudioCaptureEngine::Seams seams;
    // Records each request and returns at once. If the rebuild slept through this seam, it would
    // happen without the clock moving, and the list would not stay empty.
    seams.sleep = [&asked](Duration d) -> Task<tl::expected<void, Cancelled>> {
        asked.push_back(d);
        co_return tl::expected<void, Cancelled>{};
    };
    // A second engine on the fixture's fakes; the fixture's own engine is not prepared here, so
    // the build counts belong to this one alone.
    auto engine = AudioCaptureEngine::make({f.scheduler.makeStrand(), f.scheduler.continuousClock(),
                                            f.scheduler.uptimeClock(), f.input, f.catalogue, nullptr},
                                           EngineFixture::zeroWindow(), seams);
    ASSERT_TRUE(run(f.scheduler, engine->prepare(AudioFormat::monoFloat(16000))));
    f.catalogue->setDevices({{{"usb", "USB", 1, true}, 44100}}, "usb");
    f.input->setFormat({AudioFormat::CommonFormat::float32, 44100, 1, true});
    f.catalogue->change(platform::AudioHardwareChange::defaultInputDeviceChanged);
    f.scheduler.runUntilIdle();
    // Everything that can run has run, and still only the first build exists: the rebuild is
    // waiting for the clock. Advancing by exactly 120 ms releases it.
    EXPECT_EQ(run(f.scheduler, engine->graphBuildCount()), 1);
    f.scheduler.advance(milliseconds(120));
    EXPECT_EQ(run(f.scheduler, engine->graphBuildCount()), 2);
    EXPECT_TRUE(asked.empty());
    // The seam holds a reference to `asked`, which is destroyed before the fixture advances the
    // scheduler for the last time. The engine is therefore shut down and released while the list
    // still exists.
    run(f.scheduler, engine->shutDown());
    engine.reset();
}

} // namespace
} // namespace quillotte
