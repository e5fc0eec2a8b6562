/*
 * Drives the speech engine from prepare through start to finish on a fake runtime and a hand-run
 * scheduler, so loads, decoding and cancels happen in a fixed order without a real model. A
 * fixture writes the vocabulary, builds the engine over a scripted encoder and decoder pair and
 * captures the log. An engine has to be prepared before start, and finish collects the text of the
 * latest start just once. Many checks compare exact log messages or count fake model runs, so a
 * changed message or an extra run shows up here.
 */
#include "DictationSpeech/CoreAI/CoreAIEngine.h"
#include "DictationSpeech/CoreAI/CoreAIEngineFault.h"
#include "DictationSpeech/tests/CoreAI/CoreAIFakePair.h"
#include "DictationSpeech/tests/support/StreamCollection.h"

#include "Platform/CoreAI/CoreAIRuntimeError.h"
#include "Platform/Log/ScopedLogCapture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace quillotte;
using namespace quillotte::testing::FakeIds;
using quillotte::testing::FakePair;
using quillotte::testing::runToEnd;
using Strings = std::vector<std::string>;

namespace {

const AnyError specialisationFailure = platform::CoreAIRuntimeFailure{
    platform::CoreAIRuntimeError::specializationFailed, "the model would not specialise"};

// A 440 Hz sine. The length is cut to a whole number of samples: 3 s at 16000 Hz gives 48000.
std::vector<float> tone(double seconds, double rate, float amplitude = 0.3f) {
    std::vector<float> out(std::size_t(seconds * rate));
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = amplitude * float(std::sin(2 * 3.14159265 * 440 * double(i) / rate));
    return out;
}

// Members are destroyed in reverse order, so the engine goes before the pair, the log capture and
// the folder it works with.
struct Fixture {
    quillotte::testing::ScratchFolder scratch;
    platform::ScopedLogCapture logs;
    FakePair pair;
    // Read at the time of each lookup, so a test can take the assets away from an engine that
    // already exists.
    bool staged = true;
    std::shared_ptr<CoreAIEngine> engine;

    explicit Fixture(FakePair::Attempts attempts = FakePair::defaultAttempts()) : pair(std::move(attempts)) {
        // The file is read when the engine loads, not when it is made, so a test may still remove
        // or overwrite it after this constructor. The word order must match the ids in FakeIds.
        quillotte::testing::writeText(
            scratch.path() / "WhisperVocabulary.json",
            quillotte::testing::GeneratedCoreAIModel::vocabularyJson({{"hello", "world", "again", "the", "cat"}, 1.0}));
        engine = make(std::nullopt);
    }

    std::shared_ptr<CoreAIEngine> make(std::optional<CoreAIAssetLocation> location,
                                       CoreAIDecodeOptions options = CoreAIDecodeOptions::standard()) {
        CoreAIEngine::Environment environment{pair.scheduler.makeStrand(),
                                              pair.scheduler.blocking(),
                                              pair.scheduler.uptimeClock(),
                                              pair.runtime,
                                              scratch.path(),
                                              nullptr};
        // The callback holds this, so the fixture must stay where it is for as long as an engine
        // made here can ask for a location.
        environment.stagedLocation = [this](std::string_view variant) -> tl::expected<CoreAIAssetLocation, AnyError> {
            EXPECT_EQ(variant, "whisper-large-v3-turbo-q6");
            // A failed lookup is how the engine learns that nothing is installed.
            if (!staged) return tl::unexpected(AnyError(CoreAIEngineFault::manifestMissing("/nowhere")));
            return pair.location;
        };
        return CoreAIEngine::make(std::move(environment), std::move(location), options);
    }

    template <class T>
    T run(Task<T> task) {
        return runToEnd(pair.scheduler, std::move(task));
    }

    Strings messages() const { return logs->messages("CoreAI"); }
    // Keeps just the error level, so tests can compare failures without the informational messages
    // in between.
    Strings errors() const {
        Strings out;
        for (const auto& e : logs->entries("CoreAI"))
            if (e.level == platform::LogLevel::error) out.push_back(e.message);
        return out;
    }

    // One dictation: the chunks, then finish.
    tl::expected<TranscriptResult, SpeechEngineError> dictate(std::vector<AudioChunk> chunks) {
        // The chunks are queued and the stream is closed before the engine sees it. The unbounded
        // buffer keeps them until they are read, so the engine finds audio that has already ended.
        auto made = AsyncStream<AudioChunk>::make(StreamBuffering::unbounded());
        for (auto& c : chunks) made.continuation.yield(std::move(c));
        made.continuation.finish();
        auto segments = run(engine->start(std::move(made.stream)));
        // A failed start is reported but does not stop the helper: finish is still asked, and its
        // answer is what the test gets.
        EXPECT_TRUE(segments.has_value());
        return run(engine->finish());
    }
};

AudioChunk chunk(std::vector<float> samples, double rate) { return AudioChunk{std::move(samples), rate, {}}; }

} // namespace

// Missing assets outrank an unsupported runtime, which outranks a failed load: the first row has
// all three against it and answers modelNotDownloaded. The stored load error decides only when the
// other two are in order, and its own text is not shown to the user.
TEST(CoreAIEngine, AnswersAvailabilityFromAssetsRuntimeAndTheLastLoad) {
    // clang-format off
    EXPECT_EQ(CoreAIEngine::decideAvailability(false, false, "x"),          SpeechEngineAvailability::modelNotDownloaded());
    EXPECT_EQ(CoreAIEngine::decideAvailability(true,  false, std::nullopt), SpeechEngineAvailability::unavailable("this build's model runtime cannot run this model"));
    EXPECT_EQ(CoreAIEngine::decideAvailability(true,  true,  "x"),          SpeechEngineAvailability::unavailable("The model is installed but would not load"));
    EXPECT_EQ(CoreAIEngine::decideAvailability(true,  true,  std::nullopt), SpeechEngineAvailability::available());
    // clang-format on
    Fixture f;
    EXPECT_EQ(f.engine->identifier(), "coreai");
    EXPECT_EQ(f.engine->capabilities(), (SpeechEngineCapabilities{true, false, false, true, false}));
    EXPECT_EQ(f.run(f.engine->availability()), SpeechEngineAvailability::available());
    EXPECT_EQ(f.run(f.engine->modelBuild()), "whisper-large-v3-turbo-q6");
    // The same engine answered available a moment ago, so the staged location is looked up again
    // and not remembered.
    f.staged = false;
    EXPECT_EQ(f.run(f.engine->availability()), SpeechEngineAvailability::modelNotDownloaded());
    EXPECT_EQ(f.run(f.engine->prepare("en_GB")), tl::unexpected(SpeechEngineError::modelUnavailable()));
    // The list has a single entry, so asking for availability with no assets logs no error;
    // prepare does.
    EXPECT_EQ(f.errors(), Strings{"prepare: no Core AI assets in the App Group container"});
}

TEST(CoreAIEngine, OnAnUnsupportedRuntimeNothingLoads) {
    Fixture f;
    f.pair.runtime->setSupported(false);
    EXPECT_EQ(f.run(f.engine->availability()),
              SpeechEngineAvailability::unavailable("this build's model runtime cannot run this model"));
    // The plan still answers with a cold start of 50 seconds, although prepare below will refuse.
    EXPECT_EQ(f.run(f.engine->preparationPlan()),
              (SpeechModelPreparationPlan{SpeechModelPreparationKind::cold, seconds(50)}));
    EXPECT_EQ(f.run(f.engine->servingPlan()), SpeechServingPlan::unknown);
    EXPECT_EQ(f.run(f.engine->prepare("en_US")), tl::unexpected(SpeechEngineError::modelUnavailable()));
    // Prepare gives up before it touches either model, and unlike the case of missing assets it
    // logs nothing.
    EXPECT_TRUE(f.pair.runtime->specializations().empty());
    EXPECT_TRUE(f.messages().empty());
}

TEST(CoreAIEngine, LoadsOncePublishesThePlanAndReusesThePipeline) {
    Fixture f;
    std::vector<SpeechServingPlan> plans;
    // An observer is called with the current plan as soon as it registers, hence one entry before
    // any load.
    f.run(f.engine->observeServingPlan([&](SpeechServingPlan p) { plans.push_back(p); }));
    EXPECT_EQ(plans, std::vector<SpeechServingPlan>{SpeechServingPlan::unknown});

    // Two prepares at once share one load; each sets its own locale.
    auto first = spawn(f.pair.scheduler.main(), f.engine->prepare("en_US"));
    // Neither prepare has finished when the other is queued: both are spawned first and the
    // scheduler runs afterwards. Running them one after the other would not test the shared load.
    auto second = spawn(f.pair.scheduler.main(), f.engine->prepare("en_GB"));
    f.pair.scheduler.runUntilIdle();
    ASSERT_TRUE(first.isFinished() && second.isFinished());
    EXPECT_TRUE(first.finishedValue()->has_value());
    EXPECT_TRUE(second.finishedValue()->has_value());
    // One for the encoder and one for the decoder. Two separate loads would make four.
    EXPECT_EQ(f.pair.runtime->specializations().size(), 2u);
    // The shared load publishes once. The pair's location names both gpu and neuralEngine, and
    // neuralEngine is the plan reported.
    EXPECT_EQ(plans, (std::vector<SpeechServingPlan>{SpeechServingPlan::unknown, SpeechServingPlan::neuralEngine}));
    EXPECT_EQ(f.run(f.engine->preparationPlan()), SpeechModelPreparationPlan::fallback);
    // Both prepares succeed, and the locale of the later one, en_GB, stays.
    const auto descriptor = f.run(f.engine->sessionDescriptor());
    EXPECT_EQ(
        descriptor,
        (SpeechEngineSessionDescriptor{
            "coreai", "whisper-large-v3-turbo-q6", "en_GB", {"long form", "window prompt off", "temperature ladder"}}));
    const Strings messages = f.messages();
    ASSERT_GE(messages.size(), 4u);
    // The seconds are zero because they come from the scheduler's clock, which does not move
    // during this load.
    EXPECT_EQ(messages[2],
              "engine loaded variant=whisper-large-v3-turbo-q6 cached=false seconds=0.000000 encoder=0 decoder=0");
    EXPECT_TRUE(messages[3].starts_with("memory after load footprint=")) << messages[3];

    // A later prepare loads and publishes nothing.
    ASSERT_TRUE(f.run(f.engine->prepare("en_AU")).has_value());
    EXPECT_EQ(f.pair.runtime->specializations().size(), 2u);
    EXPECT_EQ(plans.size(), 2u);
    EXPECT_EQ(f.run(f.engine->sessionDescriptor()).locale, "en_AU");

    // Turning the ladder off changes just the last of the three applied options.
    CoreAIDecodeOptions noLadder;
    noLadder.useFallbackLadder = false;
    auto plain = f.make(f.pair.location, noLadder);
    ASSERT_TRUE(f.run(plain->prepare("en_US")).has_value());
    EXPECT_EQ(f.run(plain->sessionDescriptor()).appliedOptions,
              (Strings{"long form", "window prompt off", "no ladder"}));
}

TEST(CoreAIEngine, RetriesOnceAfterClearingTheModelCache) {
    {
        Fixture f;
        // The encoder fails once, so the first attempt is lost and the second one loads. One
        // prepare makes at most these two attempts.
        f.pair.runtime->failSpecialization(f.pair.location.encoder, specialisationFailure, 1);
        // Gives the cache an entry for the encoder, so there is something to clear between the
        // attempts.
        f.pair.runtime->processCache()->insert(f.pair.location.encoder, platform::ComputeUnitKind::gpu);
        ASSERT_TRUE(f.run(f.engine->prepare("en_US")).has_value());
        EXPECT_EQ(
            f.errors(),
            Strings{"load failed, clearing the model cache and trying once more: the model would not specialise"});
        EXPECT_EQ(f.messages()[1], "cleared the model cache for variant whisper-large-v3-turbo-q6");
        // The first failure is logged but not kept, because the retry loaded.
        EXPECT_EQ(f.run(f.engine->availability()), SpeechEngineAvailability::available());
    }
    {
        Fixture f;
        // Two scripted failures use up both attempts of this prepare. None is left for the later
        // one, which therefore loads.
        f.pair.runtime->failSpecialization(f.pair.location.encoder, specialisationFailure, 2);
        EXPECT_EQ(f.run(f.engine->prepare("en_US")), tl::unexpected(SpeechEngineError::failed("modelWouldNotLoad")));
        EXPECT_EQ(f.errors(),
                  (Strings{"load failed, clearing the model cache and trying once more: the model would not specialise",
                           "prepare failed after a cleared cache: the model would not specialise"}));
        // The failure is remembered after prepare returns, so availability changes even though the
        // assets are still staged.
        EXPECT_EQ(f.run(f.engine->availability()),
                  SpeechEngineAvailability::unavailable("The model is installed but would not load"));
        // A later prepare that loads clears the failure.
        ASSERT_TRUE(f.run(f.engine->prepare("en_US")).has_value());
        EXPECT_EQ(f.run(f.engine->availability()), SpeechEngineAvailability::available());
    }
}

TEST(CoreAIEngine, AMissingOrBrokenVocabularyFailsTheLoad) {
    {
        Fixture f;
        // A missing vocabulary takes the same path as a model that will not load: the cache is
        // cleared, the load is tried again, and the second error is the one reported.
        std::filesystem::remove(f.scratch.path() / "WhisperVocabulary.json");
        EXPECT_EQ(f.run(f.engine->prepare("en_US")), tl::unexpected(SpeechEngineError::failed("modelWouldNotLoad")));
        EXPECT_EQ(f.errors().back(), "prepare failed after a cleared cache: The vocabulary resource is missing");
    }
    {
        Fixture f;
        // Valid JSON, but the second element is a number where a string is needed.
        quillotte::testing::writeText(f.scratch.path() / "WhisperVocabulary.json", R"(["a", 3])");
        EXPECT_FALSE(f.run(f.engine->prepare("en_US")).has_value());
        EXPECT_EQ(f.errors().back(),
                  "prepare failed after a cleared cache: Expected to decode String but found another type.");
        // The vocabulary is read before either model is specialised, so a bad file costs no model
        // work.
        EXPECT_TRUE(f.pair.runtime->specializations().empty());
    }
}

TEST(CoreAIEngine, TranscribesADictationWhenItsAudioEnds) {
    Fixture f;
    // Before a prepare, start and finish both answer notPrepared, and each logs its own message.
    EXPECT_EQ(f.run(f.engine->start(AsyncStream<AudioChunk>::make(StreamBuffering::unbounded()).stream)).error(),
              SpeechEngineError::notPrepared());
    EXPECT_EQ(f.run(f.engine->finish()), tl::unexpected(SpeechEngineError::notPrepared()));
    EXPECT_EQ(f.errors(), (Strings{"transcribe called before the pair was loaded",
                                   "finalise called with no transcription in flight"}));
    ASSERT_TRUE(f.run(f.engine->prepare("en_US")).has_value());
    // Drops the two errors above and the load messages, so the comparison below sees the
    // transcription alone.
    f.logs->clear();

    const auto audio = tone(3, 16000);
    // The 48000 samples arrive as two chunks of 1.5 s and are decoded together as one window.
    auto result = f.dictate(
        {chunk({audio.begin(), audio.begin() + 24000}, 16000), chunk({audio.begin() + 24000, audio.end()}, 16000)});
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->text, "hello world");
    EXPECT_EQ(result->speechDuration, std::nullopt);
    EXPECT_EQ(result->noSpeechProbability, std::nullopt);
    // The script has four picks and then end of text, so five of the seven steps choose a token.
    // The other two run before the transcribe token has entered the sequence.
    EXPECT_EQ(
        f.messages(),
        Strings{"decoded 3.000000 s of audio in 0.000000 s, realtime=0.000000x, 1 windows, 7 steps, 0 fallbacks"});
    EXPECT_EQ(f.run(f.engine->lastMetrics())->windows, 1);
    // The first finish used up the transcription. A second one answers notPrepared although the
    // model is still loaded.
    EXPECT_EQ(f.run(f.engine->finish()), tl::unexpected(SpeechEngineError::notPrepared()));

    // No audio at all: no segment, an empty text.
    auto made = AsyncStream<AudioChunk>::make(StreamBuffering::unbounded());
    made.continuation.finish();
    auto segments = f.run(f.engine->start(std::move(made.stream)));
    ASSERT_TRUE(segments.has_value());
    EXPECT_TRUE(f.run(quillotte::testing::collectAll(std::move(*segments))).empty());
    EXPECT_EQ(f.run(f.engine->finish())->text, "");
}

TEST(CoreAIEngine, ResamplesOtherRatesAndClampsSamples) {
    Fixture f;
    ASSERT_TRUE(f.run(f.engine->prepare("en_US")).has_value());
    ASSERT_TRUE(f.dictate({chunk(tone(2, 16000, 0.5f), 16000)}).has_value());
    // The same two seconds of tone at three times the rate. After resampling, the features should
    // add up to nearly the same sum as before.
    ASSERT_TRUE(f.dictate({chunk(tone(2, 48000, 0.5f), 48000)}).has_value());
    // Out-of-range samples are clamped: a square wave at 4.0 is one at 1.0.
    std::vector<float> loud(32000), unit(32000);
    for (std::size_t i = 0; i < loud.size(); ++i) {
        // The sign flips every 40 samples, which is a 200 Hz square wave at 16000 Hz.
        unit[i] = (i / 40) % 2 ? 1.0f : -1.0f;
        loud[i] = 4.0f * unit[i];
    }
    ASSERT_TRUE(f.dictate({chunk(loud, 16000)}).has_value());
    ASSERT_TRUE(f.dictate({chunk(unit, 16000)}).has_value());
    const auto sums = f.pair.encoder->featureSums();
    // Four dictations of two seconds fit one window each, so the encoder has run four times, in
    // this order.
    ASSERT_EQ(sums.size(), 4u);
    // Resampling is not exact, so 1 % is allowed. The clamped pair below must match exactly, since
    // clamping 4.0 to 1.0 gives identical samples.
    EXPECT_NEAR(sums[1], sums[0], std::abs(sums[0]) * 0.01);
    EXPECT_EQ(sums[2], sums[3]);
}

TEST(CoreAIEngine, ASecondStartLeavesTheFirstTranscriptionToFinishOnItsOwnStream) {
    Fixture f;
    ASSERT_TRUE(f.run(f.engine->prepare("en_US")).has_value());
    // The first dictation's audio has not ended when a new start takes over.
    auto firstAudio = AsyncStream<AudioChunk>::make(StreamBuffering::unbounded());
    // The continuation stays open, so the first transcription keeps waiting for audio while the
    // second runs.
    firstAudio.continuation.yield(chunk(tone(2, 16000), 16000));
    auto first = f.run(f.engine->start(std::move(firstAudio.stream)));
    ASSERT_TRUE(first.has_value());
    auto secondAudio = AsyncStream<AudioChunk>::make(StreamBuffering::unbounded());
    secondAudio.continuation.yield(chunk(tone(2, 16000), 16000));
    secondAudio.continuation.finish();
    auto second = f.run(f.engine->start(std::move(secondAudio.stream)));
    ASSERT_TRUE(second.has_value());
    // Finish belongs to the latest start. One encoder run so far shows that the first dictation
    // has not been decoded yet.
    EXPECT_EQ(f.run(f.engine->finish())->text, "hello world");
    EXPECT_EQ(f.pair.encoder->runs(), 1);
    // The first dictation is still open, but finish no longer reaches it; its words can only come
    // from its own stream.
    EXPECT_EQ(f.run(f.engine->finish()), tl::unexpected(SpeechEngineError::notPrepared()));

    // The first one was not cancelled: once its audio ends, its words arrive on its own stream.
    firstAudio.continuation.finish();
    const auto firstSegments = f.run(quillotte::testing::collectAll(std::move(*first)));
    ASSERT_EQ(firstSegments.size(), 1u);
    EXPECT_EQ(firstSegments[0].text, "hello world");
    EXPECT_TRUE(firstSegments[0].isFinal);
    EXPECT_EQ(f.pair.encoder->runs(), 2);
    EXPECT_EQ(f.errors(), Strings{"finalise called with no transcription in flight"});
}

TEST(CoreAIEngine, CancellingDuringDecodingEndsTheDictationQuietly) {
    Fixture f;
    ASSERT_TRUE(f.run(f.engine->prepare("en_US")).has_value());
    // Two windows; the cancel comes while the first is decoded and stops the second.
    auto audio = AsyncStream<AudioChunk>::make(StreamBuffering::unbounded());
    // At 16000 Hz 45 s is 720000 samples, more than one window of 480000, so a second window would
    // follow without the cancel.
    audio.continuation.yield(chunk(tone(45, 16000), 16000));
    audio.continuation.finish();
    std::weak_ptr<CoreAIEngine> engine = f.engine; // the decoder is the engine's: no cycle
    ManualScheduler& scheduler = f.pair.scheduler;
    // Cancel is a task and is queued on the main executor, so the hook returns at once and the
    // decoder run goes on.
    f.pair.decoder->onRun([engine, &scheduler](int run) {
        if (auto held = engine.lock(); held && run == 2) spawnDetached(scheduler.main(), held->cancel());
    });
    f.logs->clear();
    auto segments = f.run(f.engine->start(std::move(audio.stream)));
    ASSERT_TRUE(segments.has_value());
    // The words of the first window are dropped as well: the stream ends without a segment and
    // without an error.
    EXPECT_TRUE(f.run(quillotte::testing::collectAll(std::move(*segments))).empty());
    // The cancel came at run 2, yet the window completes its seven runs. It takes effect between
    // windows, so the encoder does not run again.
    EXPECT_EQ(f.pair.decoder->runs(), 7);
    EXPECT_EQ(f.pair.encoder->runs(), 1);
    // This has to come before the next finish, which would log an error of its own.
    EXPECT_TRUE(f.errors().empty());
    EXPECT_EQ(f.run(f.engine->finish()), tl::unexpected(SpeechEngineError::notPrepared()));
}
