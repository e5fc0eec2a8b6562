/*
 * Runs the whole Whisper engine on a manual scheduler with a fake Whisper facility, from loading
 * and warm-up through sessions and live words to the background move onto the neural engine. The
 * facility records each pipeline built and each decode, so tests read the engine's behaviour from
 * those lists, from its log lines and from the stage it says it serves. A session needs a prepared
 * engine: start takes an audio stream, and finish or cancel ends the session. Graphics serves
 * first, a compile for the neural engine is then recorded in a ledger kept in the defaults, and a
 * swap follows once no transcription is in flight. Engines made from one fixture share the
 * facility, the defaults and the folder, so a later engine sees what an earlier one recorded.
 */
#include "DictationSpeech/Whisper/WhisperEngine.h"

#include "DictationCore/Concurrency/Spawn.h"
#include "DictationSpeech/Whisper/SpeechModelLedger.h"
#include "DictationSpeech/Whisper/WhisperModels.h"
#include "DictationSpeech/tests/support/StreamCollection.h"
#include "Platform/Defaults/InMemoryUserDefaults.h"
#include "Platform/Log/ScopedLogCapture.h"
#include "Platform/Whisper/FakeWhisperFacility.h"
#include "TestSupport/Concurrency/ManualScheduler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

using namespace quillotte;
using platform::FakeWhisperFacility;
using platform::WhisperSegment;
namespace fs = std::filesystem;

namespace {

// The scheduler comes first because the executors below are references to strands it makes, and it
// must outlive whatever runs on them.
struct Fixture {
    ManualScheduler scheduler;
    platform::ScopedLogCapture logs;
    std::shared_ptr<FakeWhisperFacility> facility = FakeWhisperFacility::make();
    std::shared_ptr<platform::InMemoryUserDefaults> defaults = std::make_shared<platform::InMemoryUserDefaults>();
    // The last part of the path is the variant name seen in the log lines and the descriptor. The
    // process id in the parent keeps parallel test processes apart, and the destructor removes
    // that parent.
    fs::path folder = fs::temp_directory_path() / ("quillotte-engine-" + std::to_string(::getpid())) / "base.en";
    SerialExecutor& engineExecutor = scheduler.makeStrand();
    SerialExecutor& slotExecutor = scheduler.makeStrand();
    SerialExecutor& previewExecutor = scheduler.makeStrand();

    Fixture() {
        fs::create_directories(folder);
        // The contents need not be a model, as the fake facility is what answers for loading.
        std::ofstream(folder / "ggml-model.bin") << "model";
        facility->setSegments({{" hello world", 0.0f, 1.0f, 0.1f}});
    }
    ~Fixture() { fs::remove_all(folder.parent_path()); }

    std::shared_ptr<WhisperEngine> engine(std::optional<fs::path> modelFolder, bool warmsUp = true) {
        WhisperEngine::Environment environment{
            engineExecutor, slotExecutor, previewExecutor, scheduler.blocking(), scheduler.continuousClock(), facility,
            defaults,       {},           warmsUp};
        // Durations in the log are measured on this clock, so it has to be the manual one for
        // their values to be exact.
        environment.uptime = &scheduler.uptimeClock();
        return WhisperEngine::make(std::move(environment), std::move(modelFolder));
    }
    std::shared_ptr<WhisperEngine> engine() { return engine(folder); }

    template <class T>
    T run(Task<T> task) {
        // Unlike the slot tests, this does not advance the clock: a task that waits for a timer
        // would not finish here and would fail the expectation. Background work that is ready to
        // run is drained as well, so it may be complete by the time the result is returned.
        auto handle = spawn(scheduler.main(), std::move(task));
        scheduler.runUntilIdle();
        EXPECT_TRUE(handle.isFinished());
        return *handle.finishedValue();
    }
    void run(Task<void> task) {
        auto handle = spawn(scheduler.main(), std::move(task));
        scheduler.runUntilIdle();
        EXPECT_TRUE(handle.isFinished());
    }

    std::vector<std::string> messages() const { return logs->messages("WhisperEngine"); }
    // Compares the start of the line only, so tests can leave out a trailing duration.
    bool logged(std::string_view start) const {
        const auto m = messages();
        return std::any_of(m.begin(), m.end(), [&](const std::string& line) { return line.starts_with(start); });
    }
};

AudioChunk chunk(std::size_t samples, double rate = 16000, float value = 0.2f) {
    return AudioChunk{std::vector<float>(samples, value), rate, {}};
}

// A session fed with the chunks, the audio ended; the segments it streamed.
struct Session {
    AsyncStream<AudioChunk>::Continuation audio;
    AsyncStream<TranscriptSegment> segments;
};

// Leaves the audio open: the caller must finish it, or cancel the engine, for the session to end.
// The result of start is unwrapped, so the engine must already be prepared.
Session startSession(Fixture& f, WhisperEngine& engine) {
    auto parts = AsyncStream<AudioChunk>::make();
    auto started = f.run(engine.start(std::move(parts.stream)));
    EXPECT_TRUE(started.has_value());
    // Only the stream was moved out of parts, so the continuation is still good to hand over.
    return Session{parts.continuation, std::move(*started)};
}

} // namespace

TEST(WhisperEngine, WithoutAModelFolderItReportsSoAndCannotPrepare) {
    Fixture f;
    auto engine = f.engine(std::nullopt);
    EXPECT_EQ(engine->status().kind, WhisperEngineStatus::Kind::noModelFolder);
    EXPECT_EQ(f.run(engine->sessionDescriptor()), (SpeechEngineSessionDescriptor{"whisper", "no model folder", "en_US", {}}));
    EXPECT_EQ(f.run(engine->availability()), SpeechEngineAvailability::modelNotDownloaded());
    EXPECT_EQ(f.run(engine->servingPlan()), SpeechServingPlan::unknown);
    EXPECT_FALSE(f.run(engine->needsSpecialisation()));
    EXPECT_EQ(f.run(engine->prepare("de_DE")), tl::unexpected(SpeechEngineError::modelUnavailable()));
    // Compares the whole list, so the earlier questions about status, plan and availability must
    // not log anything.
    EXPECT_EQ(f.messages(), std::vector<std::string>{"prepare: no model folder"});
    // Equal addresses show that the format is one lasting object and not rebuilt per call.
    EXPECT_EQ(&WhisperEngine::preferredFormat(), &WhisperEngine::preferredFormat());
    EXPECT_EQ(WhisperEngine::preferredFormat(), platform::AudioFormat::monoFloat(16000));
}

TEST(WhisperEngine, TheWarmUpSecondsLeaveOutTimeTheMachineSlept) {
    Fixture f;
    // The warm-up's decode takes 2 s of uptime, during which the machine
    // also slept for 100 s.
    f.facility->setScript([&](std::span<const float>, const platform::WhisperDecodingOptions&) {
        f.scheduler.uptimeClock().set(f.scheduler.uptimeClock().now().advanced(seconds(2)));
        f.scheduler.continuousClock().set(f.scheduler.continuousClock().now() + seconds(102));
        return tl::expected<std::vector<WhisperSegment>, platform::WhisperFailure>(std::vector<WhisperSegment>{});
    });
    auto engine = f.engine();
    ASSERT_TRUE(f.run(engine->prepare("en_US")).has_value());
    EXPECT_TRUE(f.logged("speech model phase=warm-up stage=graphics seconds=2.000"));
    // No clock moved during the load, hence exactly zero.
    EXPECT_TRUE(f.logged("speech model phase=load stage=graphics variant=base.en seconds=0.000"));
}

TEST(WhisperEngine, PrepareLoadsTheGraphicsCopyOnceWarmsItAndRecordsIt) {
    Fixture f;
    auto engine = f.engine();
    EXPECT_EQ(f.run(engine->availability()), SpeechEngineAvailability::available());
    // Before anything is recorded the plan is the cold one. Once the graphics compile is in the
    // ledger, the same question at the end of the test gives the fallback.
    EXPECT_EQ(f.run(engine->preparationPlan()), SpeechModelPreparationPlan::coldDefault);
    std::vector<SpeechServingPlan> plans;
    f.run(engine->observeServingPlan([&](SpeechServingPlan p) { plans.push_back(p); }));

    SpeechEngineConfiguration configuration;
    configuration.contextualStrings = {{"terms", {"Quillotte", "Zudavavoz"}}};
    f.run(engine->configure(configuration));
    ASSERT_TRUE(f.run(engine->prepare("en_US")).has_value());
    // The second call must find the model in place: one pipeline, one warm-up and the reuse line
    // below.
    ASSERT_TRUE(f.run(engine->prepare("en_US")).has_value());

    ASSERT_EQ(f.facility->configurations().size(), 1u);
    EXPECT_EQ(f.facility->configurations()[0].compute.audioEncoderCompute, platform::WhisperComputeUnits::cpuAndGPU);
    ASSERT_EQ(f.facility->transcriptions().size(), 1u); // the warm-up
    EXPECT_EQ(f.facility->transcriptions()[0].sampleCount, 16000u);
    EXPECT_FALSE(f.facility->transcriptions()[0].options.skipSpecialTokens);
    // Only the encoder positions of its one second, not a whole 30 s window.
    EXPECT_GE(f.facility->transcriptions()[0].options.audioContext, 50);
    EXPECT_LT(f.facility->transcriptions()[0].options.audioContext, 1500);
    // The ledger entry is what lets a later engine on this folder know the graphics compile has
    // been done.
    EXPECT_EQ(SpeechModelLedger::preparedStages(f.folder, *f.defaults), std::set<SpeechModelStage>{SpeechModelStage::graphics});
    EXPECT_TRUE(f.logged("speech model phase=load stage=graphics variant=base.en seconds="));
    EXPECT_TRUE(f.logged("speech model phase=warm-up stage=graphics seconds="));
    EXPECT_TRUE(f.logged("model already loaded, reusing it"));
    // No neural engine on this machine: nothing to specialise, and the plan says graphics.
    EXPECT_FALSE(f.logged("speech model phase=specialisation-began"));
    EXPECT_FALSE(f.run(engine->needsSpecialisation()));
    EXPECT_EQ(f.run(engine->servingPlan()), SpeechServingPlan::graphics);
    // One entry although the engine was prepared twice: the load did not change the plan first
    // told on registration.
    EXPECT_EQ(plans, std::vector<SpeechServingPlan>{SpeechServingPlan::graphics});
    // The 2 counts the configured strings and not tokens, which at one per byte would be 21 for
    // these two words.
    EXPECT_EQ(f.run(engine->sessionDescriptor()),
              (SpeechEngineSessionDescriptor{"whisper", "whisper/base.en", "en_US", {"promptTokens:2"}}));
    EXPECT_EQ(f.run(engine->preparationPlan()), SpeechModelPreparationPlan::fallback);
}

TEST(WhisperEngine, AFailedLoadIsReportedWithItsCodeAndLeavesNothingServed) {
    Fixture f;
    // Set before the engine is made, so it meets the very first load.
    f.facility->setLoadFailure(platform::WhisperFailure{platform::WhisperError::checksumMismatch, "ggml-model.bin is damaged"});
    auto engine = f.engine();
    auto prepared = f.run(engine->prepare("en_US"));
    // The error carries only a domain and a number. The message goes to the log and to
    // lastLoadFailure, which are where the cause can be read.
    EXPECT_EQ(prepared, tl::unexpected(SpeechEngineError::failed("quillotte.WhisperError.3")));
    EXPECT_TRUE(f.logged("model load failed for base.en: ggml-model.bin is damaged"));
    EXPECT_EQ(f.run(engine->lastLoadFailure()), std::optional<std::string>("ggml-model.bin is damaged"));
    EXPECT_EQ(f.run(engine->servingStage()), std::nullopt);
    // A load that failed must not be recorded, or a later engine would take the stage for
    // prepared.
    EXPECT_TRUE(SpeechModelLedger::preparedStages(f.folder, *f.defaults).empty());
    auto parts = AsyncStream<AudioChunk>::make();
    // A stream can be handed over and still be refused: without a served model, start returns an
    // error instead of a session.
    EXPECT_EQ(f.run(engine->start(std::move(parts.stream))).error(), SpeechEngineError::notPrepared());
    EXPECT_TRUE(f.logged("transcribe called before the model was loaded"));
}

// A run that decodes once after the load (the transcribe tool) skips the
// warm-up: the session's decode is the only one, and it is whole.
TEST(WhisperEngine, WithoutTheWarmUpTheSessionIsTheOnlyDecode) {
    Fixture f;
    // The false turns the warm-up off.
    auto engine = f.engine(f.folder, false);
    ASSERT_TRUE(f.run(engine->prepare("en_US")));
    EXPECT_TRUE(f.facility->transcriptions().empty());
    EXPECT_FALSE(f.logged("speech model phase=warm-up"));
    Session s = startSession(f, *engine);
    s.audio.yield(chunk(16000, 16000));
    s.audio.finish();
    auto result = f.run(engine->finish());
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->text, "hello world");
    const auto transcriptions = f.facility->transcriptions();
    ASSERT_EQ(transcriptions.size(), 1u);
    EXPECT_EQ(transcriptions[0].sampleCount, 16000u);
    // Zero sets no shortened encoder context, unlike the warm-up's reduced one.
    EXPECT_EQ(transcriptions[0].options.audioContext, 0);
}

TEST(WhisperEngine, ASessionCollectsClampedAudioAt16kHzAndDecodesItOnce) {
    Fixture f;
    auto engine = f.engine();
    ASSERT_TRUE(f.run(engine->prepare("en_US")));
    Session s = startSession(f, *engine);
    // The value 1.5 lies outside the normal sample range of -1 to 1, to give the clamp something
    // to do.
    s.audio.yield(chunk(4800, 16000, 1.5f));
    // 14400 samples at 48 kHz last 0.3 seconds and become about 4800 at 16 kHz.
    s.audio.yield(chunk(14400, 48000));
    s.audio.finish();
    auto result = f.run(engine->finish());
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->text, "hello world");
    // Taken from the fake's segment, which spans 0 to 1 second, and not from the roughly 0.6
    // seconds of audio sent.
    EXPECT_EQ(result->speechDuration, seconds(1));
    ASSERT_TRUE(result->noSpeechProbability);
    // A tolerance is needed because the fake holds 0.1 as a float, which is not the same number as
    // the double.
    EXPECT_NEAR(*result->noSpeechProbability, 0.1, 1e-6);

    const auto transcriptions = f.facility->transcriptions();
    ASSERT_EQ(transcriptions.size(), 2u); // warm-up, then the session
    // 4800 as they are, 14400 at 48 kHz as about 4800 (less the resampler's latency)
    EXPECT_GT(transcriptions[1].sampleCount, 9300u);
    EXPECT_LE(transcriptions[1].sampleCount, 9600u);
    EXPECT_TRUE(transcriptions[1].hadProgress);
    EXPECT_EQ(transcriptions[1].options.temperatureFallbackCount, 5);
    const auto segments = f.run(quillotte::testing::collectAll(std::move(s.segments)));
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_TRUE(segments[0].isFinal);
    // The full 9600 samples would be 0.6 seconds. The resampler holds a few back, so the logged
    // figure begins with 0.5.
    EXPECT_TRUE(f.logged("decoded 0.5"));

    // Finishing uses the session up, so a second call finds nothing to collect and says so.
    EXPECT_EQ(f.run(engine->finish()).error(), SpeechEngineError::notPrepared());
    EXPECT_TRUE(f.logged("finalise called with no transcription in flight"));
}

TEST(WhisperEngine, ASilentSessionAndAFailedDecodeGiveAnEmptyTranscript) {
    Fixture f;
    auto engine = f.engine();
    ASSERT_TRUE(f.run(engine->prepare("en_US")));
    Session empty = startSession(f, *engine);
    // The audio ends before a single chunk, so there is nothing to decode and the missing log line
    // proves that no decode was made.
    empty.audio.finish();
    auto nothing = f.run(engine->finish());
    ASSERT_TRUE(nothing.has_value());
    EXPECT_EQ(*nothing, (TranscriptResult{"", std::nullopt, std::nullopt}));
    EXPECT_FALSE(f.logged("decoded"));

    // Installed after prepare, so the warm-up is not affected and only the session's decode fails.
    f.facility->setScript([](std::span<const float>, const platform::WhisperDecodingOptions&) {
        return tl::expected<std::vector<WhisperSegment>, platform::WhisperFailure>(
            tl::unexpected(platform::WhisperFailure{platform::WhisperError::decodeFailed, "whisper.cpp could not transcribe (code -6)"}));
    });
    Session failing = startSession(f, *engine);
    failing.audio.yield(chunk(16000));
    failing.audio.finish();
    auto failed = f.run(engine->finish());
    // A failed decode still counts as a finished session: the caller gets empty text, and the
    // reason is found only in the log.
    ASSERT_TRUE(failed.has_value());
    EXPECT_EQ(failed->text, "");
    EXPECT_TRUE(f.logged("transcription failed: whisper.cpp could not transcribe (code -6)"));
}

// A second start leaves the first session running on its own streams, and
// finish collects the second one. A cancelled session still decodes the audio
// it has and ends its stream, but its result goes to nobody.
TEST(WhisperEngine, ASecondStartReleasesTheFirstSessionAndCancelEndsASessionAfterItsDecode) {
    Fixture f;
    auto engine = f.engine();
    ASSERT_TRUE(f.run(engine->prepare("en_US")));
    Session first = startSession(f, *engine);
    first.audio.yield(chunk(16000));
    f.scheduler.runUntilIdle();
    Session second = startSession(f, *engine);
    // Sent after the second session has begun. The 32000 samples checked below are this chunk plus
    // the earlier one, so the first session kept listening.
    first.audio.yield(chunk(16000));
    first.audio.finish();
    const auto firstSegments = f.run(quillotte::testing::collectAll(std::move(first.segments)));
    ASSERT_EQ(firstSegments.size(), 1u);
    EXPECT_TRUE(firstSegments[0].isFinal);
    second.audio.yield(chunk(8000));
    second.audio.finish();
    // Collects the second session. The first one's text can be had only from its own segment
    // stream.
    ASSERT_TRUE(f.run(engine->finish()).has_value());
    auto transcriptions = f.facility->transcriptions();
    ASSERT_EQ(transcriptions.size(), 3u); // warm-up, the first session, the second
    EXPECT_EQ(transcriptions[1].sampleCount, 32000u);
    EXPECT_EQ(transcriptions[2].sampleCount, 8000u);
    EXPECT_EQ(f.run(quillotte::testing::collectAll(std::move(second.segments))).size(), 1u);

    Session cancelled = startSession(f, *engine);
    cancelled.audio.yield(chunk(4000));
    // Lets the session take in its chunk before the cancel, so there is audio for it to decode.
    f.scheduler.runUntilIdle();
    f.run(engine->cancel());
    // Fetched again because the local list was taken before this decode.
    transcriptions = f.facility->transcriptions();
    ASSERT_EQ(transcriptions.size(), 4u);
    EXPECT_EQ(transcriptions[3].sampleCount, 4000u);
    // The decode may stop early under cancellation and end as a logged failure; the stream ends either way.
    EXPECT_LE(f.run(quillotte::testing::collectAll(std::move(cancelled.segments))).size(), 1u);
    // After a cancel there is no session left for finish to collect.
    EXPECT_EQ(f.run(engine->finish()).error(), SpeechEngineError::notPrepared());
    f.run(engine->cancel()); // nothing to cancel: fine
}

TEST(WhisperEngine, LiveWordsDecodeTheNewestWindowOncePerSecondOfAudio) {
    Fixture f;
    // This clock stays at zero for the whole test, so no passing of time can set off a preview,
    // only the amount of audio.
    Duration now{};
    auto engine = WhisperEngine::make({f.engineExecutor, f.slotExecutor, f.previewExecutor, f.scheduler.blocking(),
                                       f.scheduler.continuousClock(), f.facility, f.defaults, [&] { return now; }},
                                      f.folder);
    ASSERT_TRUE(f.run(engine->prepare("en_US")));
    // Set after prepare, so the warm-up reports no such text.
    f.facility->setProgressTexts({" hello"});
    f.run(engine->setShowsWordsWhileSpeaking(true));
    Session s = startSession(f, *engine);
    for (int i = 0; i < 8; ++i) {
        s.audio.yield(chunk(16000));
        // Draining after each chunk gives every second of audio its own preview. Without it,
        // chunks could pile up and share one.
        f.scheduler.runUntilIdle();
    }
    s.audio.finish();
    ASSERT_TRUE(f.run(engine->finish()));
    const auto transcriptions = f.facility->transcriptions();
    ASSERT_EQ(transcriptions.size(), 1u + 8u + 1u); // warm-up, eight previews, the final decode
    // Previews grow by 16000 samples until they reach 96000 at the sixth and then stay there, as
    // the window slides. Index 8 is the eighth preview, because index 0 is the warm-up.
    EXPECT_EQ(transcriptions[1].sampleCount, 16000u);
    EXPECT_EQ(transcriptions[8].sampleCount, 96000u); // the newest six seconds
    // Previews go without fallbacks and without a prompt.
    EXPECT_EQ(transcriptions[8].options.temperatureFallbackCount, 0);
    EXPECT_TRUE(transcriptions[8].options.promptTokens.empty());
    // The final decode takes all eight seconds, not the preview window.
    EXPECT_EQ(transcriptions[9].sampleCount, 128000u);
    const auto segments = f.run(quillotte::testing::collectAll(std::move(s.segments)));
    const auto volatiles = std::count_if(segments.begin(), segments.end(), [](const auto& seg) { return !seg.isFinal; });
    EXPECT_EQ(volatiles, 8 + 1); // each preview, then the final decode's progress
}

TEST(WhisperEngine, WithANeuralEngineItSpecialisesInTheBackgroundAndSwapsWhenIdle) {
    Fixture f;
    f.facility->setNeuralEngineAvailable(true);
    auto engine = f.engine();
    std::vector<SpeechServingPlan> plans;
    f.run(engine->observeServingPlan([&](SpeechServingPlan p) { plans.push_back(p); }));
    // The background compile and the swap have no timer to wait for, so both are done by the time
    // this call returns.
    ASSERT_TRUE(f.run(engine->prepare("en_US")));
    // An empty list after the equals sign: nothing had been compiled for this folder yet.
    EXPECT_TRUE(f.logged("speech model phase=ledger compiled= path="));
    EXPECT_TRUE(f.logged("speech model phase=specialisation-began variant=base.en estimate=140 seconds"));
    EXPECT_TRUE(f.logged("speech model phase=specialisation stage=neuralEngine variant=base.en"));
    EXPECT_TRUE(f.logged("speech model phase=swap stage=neuralEngine variant=base.en"));
    EXPECT_EQ(f.run(engine->servingStage()), SpeechModelStage::neuralEngine);
    EXPECT_FALSE(f.run(engine->needsSpecialisation()));
    EXPECT_EQ(f.facility->unloads(), 1); // the graphics copy went before the neural engine copy came
    const auto configurations = f.facility->configurations();
    // In order: the graphics copy that serves first, the compile that loads nothing, and the
    // neural engine copy that replaces graphics.
    ASSERT_EQ(configurations.size(), 3u);
    EXPECT_FALSE(configurations[1].load); // the compile-only build
    EXPECT_EQ(configurations[1].prewarm, true);
    EXPECT_EQ(configurations[2].compute.textDecoderCompute, platform::WhisperComputeUnits::cpuAndNeuralEngine);
    EXPECT_EQ(plans.front(), SpeechServingPlan::graphics);
    EXPECT_EQ(plans.back(), SpeechServingPlan::neuralEngine);

    // A fresh engine on the same folder and build loads the neural engine copy at once.
    auto again = f.engine();
    EXPECT_EQ(f.run(again->preparationPlan()), SpeechModelPreparationPlan::fallback);
    ASSERT_TRUE(f.run(again->prepare("en_US")));
    // Both compiles are on record, named in ascending order.
    EXPECT_TRUE(f.logged("speech model phase=ledger compiled=graphics,neuralEngine path=" +
                         WhisperModels::folderFingerprint(f.folder) + " osBuild=" + SpeechModelLedger::osBuild()));
    EXPECT_EQ(f.run(again->servingStage()), SpeechModelStage::neuralEngine);
}

// Where the model runs follows what the slot serves and what the ledger
// records, and only a graphics copy with no neural engine compile needs one.
TEST(WhisperEngine, ThePlanAndTheNeedToSpecialiseFollowWhatServesAndWhatIsCompiled) {
    Fixture f;
    auto none = f.engine(std::nullopt);
    EXPECT_EQ(f.run(none->servingPlan()), SpeechServingPlan::unknown);
    EXPECT_FALSE(f.run(none->needsSpecialisation()));
    // Shows that the missing folder is what stops the work below, not a missing neural engine.
    f.facility->setNeuralEngineAvailable(true);
    f.run(none->specialiseInBackground()); // returns at once
    EXPECT_TRUE(f.facility->configurations().empty());
    EXPECT_FALSE(f.logged("speech model phase=specialisation"));

    // Nothing served yet, no compile recorded.
    auto engine = f.engine();
    // With nothing loaded, the plan names the stage a load would pick now.
    EXPECT_EQ(f.run(engine->servingPlan()), SpeechServingPlan::graphics);
    // A neural engine is available and not compiled for, yet the answer is no: there must first be
    // a graphics copy serving.
    EXPECT_FALSE(f.run(engine->needsSpecialisation()));

    // The graphics copy serves, and no neural engine compile is recorded.
    f.facility->setNeuralEngineAvailable(false);
    ASSERT_TRUE(f.run(engine->prepare("en_US")));
    f.facility->setNeuralEngineAvailable(true);
    EXPECT_EQ(f.run(engine->servingStage()), SpeechModelStage::graphics);
    EXPECT_EQ(f.run(engine->servingPlan()), SpeechServingPlan::graphics);
    EXPECT_TRUE(f.run(engine->needsSpecialisation()));

    // The compile is recorded while the graphics copy still serves.
    SpeechModelLedger::record(SpeechModelStage::neuralEngine, f.folder, *f.defaults);
    EXPECT_EQ(f.run(engine->servingStage()), SpeechModelStage::graphics);
    // The plan looks ahead to where the model is going to run, while the serving stage tells where
    // it is now. The two differ until a swap is made.
    EXPECT_EQ(f.run(engine->servingPlan()), SpeechServingPlan::neuralEngine);
    EXPECT_FALSE(f.run(engine->needsSpecialisation()));
}

// A new observer hears the plan at once, even one told before; a plan that
// did not change is told once.
TEST(WhisperEngine, AnObserverHearsThePlanAtOnceAndThenOnlyItsChanges) {
    Fixture f;
    auto engine = f.engine();
    std::vector<SpeechServingPlan> first;
    f.run(engine->observeServingPlan([&](SpeechServingPlan p) { first.push_back(p); }));
    // The observer is called during registration, before any model is loaded.
    EXPECT_EQ(first, std::vector{SpeechServingPlan::graphics});
    // The load publishes and the slot reports the stage it now serves: both
    // the same plan as before.
    ASSERT_TRUE(f.run(engine->prepare("en_US")));
    EXPECT_EQ(first, std::vector{SpeechServingPlan::graphics});

    std::vector<SpeechServingPlan> second;
    f.run(engine->observeServingPlan([&](SpeechServingPlan p) { second.push_back(p); }));
    EXPECT_EQ(second, std::vector{SpeechServingPlan::graphics});
    // Registering the second observer tells the first nothing new.
    EXPECT_EQ(first.size(), 1u);
    const auto lines = f.messages();
    // One line for each registration. The load in between adds none because the plan stayed the
    // same.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "speech model phase=plan plan=graphics"), 2);
}

// A swap never takes the model from a decode in flight; the swap scheduled
// when the dictation ends (finished or cancelled) performs it.
TEST(WhisperEngine, ASwapWaitsForTheTranscriptionInFlight) {
    // Each way of ending the dictation gets a fixture of its own, since the first pass leaves the
    // neural engine serving.
    for (const bool cancelled : {false, true}) {
        SCOPED_TRACE(cancelled ? "cancelled" : "finished");
        Fixture f;
        auto engine = f.engine();
        ASSERT_TRUE(f.run(engine->prepare("en_US")));
        Session s = startSession(f, *engine);
        // The audio is left open, so the transcription is still in flight when the swap is asked
        // for.
        s.audio.yield(chunk(16000));
        f.facility->setNeuralEngineAvailable(true);
        // With the compile already on record, the request below has only the swap left to do, and
        // that is the part being held back.
        SpeechModelLedger::record(SpeechModelStage::neuralEngine, f.folder, *f.defaults);
        f.run(engine->specialiseInBackground());
        // The request returns without swapping and without waiting for the session to end.
        EXPECT_EQ(f.run(engine->servingStage()), SpeechModelStage::graphics);
        EXPECT_FALSE(f.logged("speech model phase=swap"));

        if (cancelled) {
            f.run(engine->cancel());
        } else {
            s.audio.finish();
            auto result = f.run(engine->finish());
            ASSERT_TRUE(result.has_value());
            EXPECT_EQ(result->text, "hello world");
        }
        // The swap is scheduled when the session ends and not done inside finish or cancel, so the
        // scheduler must run once more before the stage is read.
        f.scheduler.runUntilIdle();
        EXPECT_EQ(f.run(engine->servingStage()), SpeechModelStage::neuralEngine);
        EXPECT_TRUE(f.logged("speech model phase=swap stage=neuralEngine variant=base.en seconds="));
    }
}

// When the neural engine copy does not load, the graphics copy serves again
// and the log says why.
TEST(WhisperEngine, AFailedSwapLoadsTheGraphicsCopyAgain) {
    Fixture f;
    auto engine = f.engine();
    ASSERT_TRUE(f.run(engine->prepare("en_US")));
    f.facility->setNeuralEngineAvailable(true);
    // Strikes neural engine copies only, so the graphics copy can still be loaded afterwards.
    f.facility->setNeuralEngineFailure(
        platform::WhisperFailure{platform::WhisperError::notAWhisperModel, "the encoder could not be placed"});
    SpeechModelLedger::record(SpeechModelStage::neuralEngine, f.folder, *f.defaults);
    f.run(engine->specialiseInBackground());
    // The graphics copy is released before the neural engine load is tried, so serving it here
    // means that it was loaded a second time.
    EXPECT_EQ(f.run(engine->servingStage()), SpeechModelStage::graphics);
    EXPECT_TRUE(f.logged("speech model phase=swap-failed reason=the encoder could not be placed"));
    // The prefix includes the space and the stage, so the swap-failed line does not match it.
    EXPECT_FALSE(f.logged("speech model phase=swap stage="));
    const auto configurations = f.facility->configurations();
    ASSERT_GE(configurations.size(), 2u);
    // The last pipeline asked for is the graphics one, after the failed neural engine attempt.
    EXPECT_EQ(configurations.back().compute.textDecoderCompute, platform::WhisperComputeUnits::cpuAndGPU);
}

// A compile that fails records nothing and leaves the graphics copy serving;
// the next background request tries again, without the began line.
TEST(WhisperEngine, AFailedSpecialisationRecordsNothingAndIsTriedAgain) {
    Fixture f;
    f.facility->setNeuralEngineAvailable(true);
    // In place before prepare, because the background compile follows straight from it.
    f.facility->setNeuralEngineFailure(
        platform::WhisperFailure{platform::WhisperError::placementUnavailable, "the neural engine is busy"});
    auto engine = f.engine();
    // Prepare succeeds all the same: it answers for the graphics copy, not for the compile that
    // comes after.
    ASSERT_TRUE(f.run(engine->prepare("en_US")));
    EXPECT_TRUE(f.logged("speech model phase=specialisation-failed variant=base.en reason=the neural engine is busy"));
    EXPECT_FALSE(SpeechModelLedger::preparedStages(f.folder, *f.defaults).contains(SpeechModelStage::neuralEngine));
    EXPECT_EQ(f.run(engine->servingStage()), SpeechModelStage::graphics);
    EXPECT_EQ(f.run(engine->servingPlan()), SpeechServingPlan::graphics);
    // With no entry in the ledger, the need stays, and that is what makes a retry possible.
    EXPECT_TRUE(f.run(engine->needsSpecialisation()));

    f.facility->setNeuralEngineFailure(std::nullopt);
    // One request does both steps, the compile that failed before and then the swap.
    f.run(engine->specialiseInBackground());
    EXPECT_EQ(f.run(engine->servingStage()), SpeechModelStage::neuralEngine);
    EXPECT_TRUE(f.logged("speech model phase=specialisation stage=neuralEngine variant=base.en seconds="));
    const auto lines = f.messages();
    // The log spans both attempts, so a count of one means the retry did not announce itself
    // again.
    EXPECT_EQ(
        std::count_if(lines.begin(), lines.end(),
                      [](const std::string& l) { return l.starts_with("speech model phase=specialisation-began"); }),
        1);
}

// However the requests meet, one compile of the neural engine copy runs at
// a time: a request while it runs waits for it instead of starting another.
TEST(WhisperEngine, RequestsWhileTheCompileRunsShareIt) {
    Fixture f;
    f.facility->setNeuralEngineAvailable(true);
    auto engine = f.engine();
    // All four are spawned before the scheduler runs, so they overlap instead of finding each
    // other's work already done.
    auto prepared = spawn(f.scheduler.main(), engine->prepare("en_US"));
    auto preparedAgain = spawn(f.scheduler.main(), engine->prepare("en_US"));
    auto first = spawn(f.scheduler.main(), engine->specialiseInBackground());
    auto second = spawn(f.scheduler.main(), engine->specialiseInBackground());
    f.scheduler.runUntilIdle();
    ASSERT_TRUE(prepared.isFinished() && preparedAgain.isFinished() && first.isFinished() && second.isFinished());
    EXPECT_TRUE(prepared.finishedValue()->has_value());
    EXPECT_TRUE(preparedAgain.finishedValue()->has_value());
    const auto configurations = f.facility->configurations();
    // A compile is told from a load by its false load flag, so this counts compiles alone.
    EXPECT_EQ(std::count_if(configurations.begin(), configurations.end(),
                            [](const platform::WhisperPipelineConfiguration& c) { return !c.load; }),
              1);
    EXPECT_EQ(f.run(engine->servingStage()), SpeechModelStage::neuralEngine);
    const auto lines = f.messages();
    // The space that ends the prefix matters: it keeps out the specialisation-began and
    // specialisation-failed lines and leaves those of completed compiles.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.starts_with("speech model phase=specialisation "); }),
              1);
    EXPECT_LE(
        std::count_if(lines.begin(), lines.end(),
                      [](const std::string& l) { return l.starts_with("speech model phase=specialisation-began"); }),
        1);
}
