// The voice-processing hand-over of the capture engine, on the manual
// scheduler: a second fake input plays the voice-processing graph.
#include "DictationCore/Concurrency/Spawn.h"
#include "DictationSpeech/Capture/AudioCaptureEngine.h"
#include "DictationSpeech/tests/support/StreamCollection.h"
#include "Platform/Audio/FakeAudioDeviceCatalog.h"
#include "Platform/Audio/FakeAudioInputEngine.h"
#include "Platform/Log/ScopedLogCapture.h"
#include "TestSupport/Concurrency/ManualScheduler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>

namespace quillotte {
namespace {

using platform::AudioFormat;

// Drives a task to its end on the manual scheduler and returns its value. The clock stands still
// meanwhile, so a task that waits for a timer or for a held job does not finish here; such tests
// call advance or runNext themselves.
template <class T>
T run(ManualScheduler& scheduler, Task<T> task) {
    auto handle = spawn(scheduler.main(), std::move(task));
    scheduler.runUntilIdle();
    EXPECT_TRUE(handle.isFinished());
    if constexpr (!std::is_void_v<T>) return *handle.finishedValue();
}

// Blocking work (the build and the start of the voice-processing graph)
// waits here until the test lets it run, so key-up can come in between.
class HeldBlockingPool final : public BlockingPool {
public:
    // Nothing runs on submission. Jobs queue in order of arrival, and the test decides when each
    // one goes.
    void execute(Job job) override { held_.push_back(std::move(job)); }
    std::size_t heldCount() const { return held_.size(); }
    void runNext() {
        ASSERT_FALSE(held_.empty());
        // The job leaves the queue before it runs, so heldCount afterwards counts only work still
        // waiting, including any that this job led to.
        Job job = std::move(held_.front());
        held_.pop_front();
        job();
    }

private:
    std::deque<Job> held_;
};

// Wires an engine to two fake inputs, a plain one and one for voice processing, with a manual
// clock and captured logs. The focus factory captures this and the engine may be given a pointer
// to held, so the fixture must stay in place and outlive the engine's work.
struct FocusFixture {
    struct Setup {
        bool holdBlockingWork = false;
        bool withFocusInput = true;
        std::optional<std::string> inputDeviceUID = std::nullopt;
        AudioCaptureEngine::Seams seams = {};
    };

    ManualScheduler scheduler;
    platform::ScopedLogCapture logs;
    HeldBlockingPool held;
    std::shared_ptr<platform::FakeAudioInputEngine> input = std::make_shared<platform::FakeAudioInputEngine>();
    std::shared_ptr<platform::FakeAudioInputEngine> focus = std::make_shared<platform::FakeAudioInputEngine>();
    std::shared_ptr<platform::FakeAudioDeviceCatalog> catalogue = std::make_shared<platform::FakeAudioDeviceCatalog>();
    std::shared_ptr<AudioCaptureEngine> engine;
    // Counts calls of the factory, not distinct inputs: the factory hands out the same fake every
    // time, so tests can inspect it through focus.
    int focusInputsMade = 0;

    explicit FocusFixture(Setup setup) {
        // "mic" is the default input, so it is the expected pin when no device is chosen or the
        // chosen one is absent. "usb" is present but must be asked for.
        catalogue->setDevices({{{"mic", "Microphone", 2, true}, 48000}, {{"usb", "USB", 1, false}, 16000}}, "mic");
        // This matches the format the tests prepare for, so focus samples need no rate change and
        // can be counted exactly: 5 ms is 80 samples.
        focus->setFormat(AudioFormat::monoFloat(16000));
        AudioCaptureEngine::Options options;
        options.ringWarmWindow = Duration{};
        options.voiceProcessing = true;
        options.buildsVoiceProcessingUnitDuringDictation = true;
        options.inputDeviceUID = setup.inputDeviceUID;
        AudioCaptureEngine::Environment environment{scheduler.makeStrand(), scheduler.continuousClock(),
                                                    scheduler.uptimeClock(), input, catalogue, nullptr};
        // Without the factory the engine finds no second input and must report that as a failure
        // to enable voice processing.
        if (setup.withFocusInput) {
            environment.makeFocusInput = [this]() -> std::shared_ptr<platform::AudioInputEngine> {
                ++focusInputsMade;
                return focus;
            };
        }
        // The scheduler's own pool is drained by runUntilIdle, so builds finish within run. The
        // held pool stops them until runNext. The cast gives both branches the same pointer type.
        environment.blocking = setup.holdBlockingWork ? static_cast<BlockingPool*>(&held) : &scheduler.blocking();
        engine = AudioCaptureEngine::make(environment, options, std::move(setup.seams));
    }
    ~FocusFixture() {
        // Finishing one held job can queue the next, as a build is followed by a start, so the
        // scheduler runs after each job and the count is read again.
        while (held.heldCount() > 0) {
            held.runNext();
            scheduler.runUntilIdle();
        }
        engine.reset();
        catalogue.reset();
        // With the engine's owner gone, an hour of manual time lets sleeping tasks wake and end
        // while the scheduler still exists.
        scheduler.advance(seconds(3600));
    }

    bool logged(const std::string& line) const {
        // The whole line must match, so the numbers inside a message are tested along with its
        // words.
        const auto lines = logs->messages("AudioCapture");
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    // `secondsOfAudio` of the plain input (48 kHz stereo) from `hostTime`.
    void speakPlain(double secondsOfAudio, float value, std::optional<MonotonicTime> hostTime) {
        // Two samples make a frame: 0.3 s is 14400 frames, or 28800 values.
        input->feed(std::vector<float>(std::size_t(secondsOfAudio * 48000) * 2, value), hostTime);
    }
    // The focus input is mono at 16000 Hz, so 0.6 s is 9600 values with one per frame.
    void speakFocus(double secondsOfAudio, float value, std::optional<MonotonicTime> hostTime) {
        focus->feed(std::vector<float>(std::size_t(secondsOfAudio * 16000), value), hostTime);
    }
    // Host times are on the uptime clock. Tests take uptimeIn(0) just before startSession, and
    // since the clock does not move in between, it equals the key-down the engine measures from.
    MonotonicTime uptimeIn(std::int64_t nanoseconds) {
        return MonotonicTime{scheduler.uptimeClock().now().nanoseconds + nanoseconds};
    }
};

// The 0 ms holds because the manual clock stands still during the release. A late release adds its
// reason in brackets after this text.
constexpr const char* kReleased =
    "graph rebuilt after the dictation: voice processing off, the process holds no voice-processing unit, 0 ms";

TEST(FocusHandover, TheDictationContinuesFromTheVoiceProcessingGraphAndTheUnitGoesAtKeyUp) {
    FocusFixture f({});
    ASSERT_TRUE(run(f.scheduler, f.engine->prepare(AudioFormat::monoFloat(16000))));
    const MonotonicTime keyDown = f.uptimeIn(0);
    auto session = run(f.scheduler, f.engine->startSession());
    ASSERT_TRUE(session);
    EXPECT_TRUE(f.logged("voice processing graph running 0 ms after key-down, pinned true; waiting for its first buffer"));
    EXPECT_TRUE(run(f.scheduler, f.engine->holdsVoiceProcessingUnit()));
    EXPECT_TRUE(f.focus->isVoiceProcessingEnabled());
    EXPECT_FALSE(f.input->isVoiceProcessingEnabled()) << "the plain graph stays plain";
    EXPECT_EQ(f.focus->pinnedDevice(), std::optional<std::string>("mic")) << "pinned to the default input";

    f.speakPlain(0.3, 0.2f, keyDown); // three plain chunks, ending 300 ms after key-down
    // The first voice-processing buffer starts 5 ms before the plain audio ended.
    f.speakFocus(0.6, 0.6f, MonotonicTime{keyDown.nanoseconds + 295'000'000});
    // Plain audio keeps arriving after the hand-over. It must be counted in the tally but stay out
    // of the stream.
    f.speakPlain(0.2, 0.2f, MonotonicTime{keyDown.nanoseconds + 300'000'000});
    f.scheduler.runUntilIdle();
    EXPECT_TRUE(f.logged("voice processing took over at 300 ms (trimmed 80 samples, hole 0 samples)"));
    // The focus buffer starts at 295 ms and loses its first 5 ms, so its first used sample lies
    // 300 ms after key-down.
    EXPECT_EQ(run(f.scheduler, f.engine->lastHandoverMilliseconds()), std::optional<std::int64_t>(300));

    run(f.scheduler, f.engine->stopSession());
    EXPECT_TRUE(f.logged(kReleased));
    EXPECT_FALSE(run(f.scheduler, f.engine->holdsVoiceProcessingUnit()));
    EXPECT_FALSE(f.focus->isVoiceProcessingEnabled());
    EXPECT_FALSE(f.focus->isRunning());
    EXPECT_FALSE(f.focus->hasTap());
    // Building the graph with the unit counts once, and rebuilding it without the unit at key-up
    // counts again.
    EXPECT_EQ(run(f.scheduler, f.engine->dictationGraphBuildCount()), 2);
    EXPECT_EQ(run(f.scheduler, f.engine->lastFocusFailure()), std::nullopt);

    // The stream is collected after stopSession, because collectAll needs it to have ended. It
    // holds three plain chunks of 100 ms and two focus chunks of 300 ms.
    auto chunks = run(f.scheduler, testing::collectAll(std::move(session->audio)));
    ASSERT_EQ(chunks.size(), 5u);
    // Sample 800 is the middle of a 1600-sample chunk, away from the edges where the conversion
    // from 48 kHz may not have settled.
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(chunks[i].samples[800], 0.2f, 0.02f) << i;
    EXPECT_EQ(chunks[3].samples.size(), 4800u - 80u) << "the repeated 5 ms are trimmed";
    // The first focus sample already has its full level, so the change is a clean cut with no
    // plain audio mixed in.
    EXPECT_NEAR(chunks[3].samples[0], 0.6f, 1e-6f);
    EXPECT_EQ(chunks[4].samples.size(), 4800u);
    const auto tally = run(f.scheduler, f.engine->lastTally());
    EXPECT_EQ(tally->plainChunksAfterHandover, 2);
    EXPECT_EQ(tally->focusChunks, 2);

    // The next dictation reuses the same graph.
    ASSERT_TRUE(run(f.scheduler, f.engine->startSession()));
    EXPECT_TRUE(f.focus->isVoiceProcessingEnabled());
    run(f.scheduler, f.engine->stopSession());
    EXPECT_EQ(f.focusInputsMade, 1);
    // The second dictation adds another build and release to the count, though the factory was
    // called only once.
    EXPECT_EQ(run(f.scheduler, f.engine->dictationGraphBuildCount()), 4);
}

// The bring-up takes two blocking jobs, the build and then the start. The rows put key-up before
// the first or between the two, and the last also makes the start fail.
TEST(FocusHandover, KeyUpDuringTheBringUpReleasesTheLateUnitWithItsReason) {
    struct Row {
        const char* name;
        bool keyUpAfterTheBuild;
        bool startFails;
        const char* reason;
    };
    // clang-format off
    const Row rows[] = {
        {"keyUpWhileBuilding",       false, false, "the unit arrived after key-up"},
        {"keyUpWhileStarting",       true,  false, "the unit started after key-up"},
        {"keyUpWhileAFailingStart",  true,  true,  "the unit started after key-up"},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FocusFixture f({.holdBlockingWork = true});
        ASSERT_TRUE(run(f.scheduler, f.engine->prepare(AudioFormat::monoFloat(16000))));
        ASSERT_TRUE(run(f.scheduler, f.engine->startSession()));
        // startSession has finished although the build is still held, so the dictation does not
        // wait for voice processing.
        ASSERT_EQ(f.held.heldCount(), 1u);

        // Making the unit silenced the plain graph: the watch starts it again.
        f.input->stop();
        // One step of 100 ms is enough for the watch to notice the stopped input and restart it.
        f.scheduler.advance(milliseconds(100));
        EXPECT_TRUE(f.input->isRunning());
        EXPECT_TRUE(f.logged("the voice-processing bring-up: the engine had stopped, started again on the same graph"));
        EXPECT_EQ(run(f.scheduler, f.engine->sessionRestartCount()), 1);

        if (row.keyUpAfterTheBuild) {
            f.held.runNext();
            f.scheduler.runUntilIdle();
            ASSERT_EQ(f.held.heldCount(), 1u) << "the start waits";
        }
        // The failure is set after the build and takes effect only after key-up. It must then be
        // treated as a late arrival: same reason in the log, and no focus failure kept.
        if (row.startFails) f.focus->failStarts(platform::AudioInputFailure{-10851, "invalid property"});
        run(f.scheduler, f.engine->stopSession());
        EXPECT_TRUE(f.logged("key-up before the voice-processing unit was ready; it is released on arrival"));
        // In the first row nothing has been built yet, so no unit is held. In the others the unit
        // exists, but its start is still queued, so it can't be released yet.
        EXPECT_EQ(run(f.scheduler, f.engine->holdsVoiceProcessingUnit()), row.keyUpAfterTheBuild)
            << "a unit already made is held until the bring-up ends";

        // This runs the build in the first row and the start in the others. When the job returns,
        // the engine finds the session over and releases the unit.
        f.held.runNext();
        f.scheduler.runUntilIdle();
        EXPECT_TRUE(f.logged(std::string(kReleased) + " (" + row.reason + ")"));
        EXPECT_EQ(run(f.scheduler, f.engine->dictationGraphBuildCount()), 2);
        EXPECT_FALSE(run(f.scheduler, f.engine->holdsVoiceProcessingUnit()));
        EXPECT_EQ(run(f.scheduler, f.engine->lastFocusFailure()), std::nullopt);
        EXPECT_FALSE(f.focus->isRunning());
        // In the first row this also shows that a build finishing after key-up does not go on to
        // queue a start.
        EXPECT_EQ(f.held.heldCount(), 0u);
        // The watch ends with the bring-up.
        f.scheduler.advance(milliseconds(100));
        auto watch = spawn(f.scheduler.main(), f.engine->awaitFocusWatch());
        f.scheduler.runUntilIdle();
        // The clock does not move after the spawn, so the task can finish only if the watch has
        // already ended.
        EXPECT_TRUE(watch.isFinished());
    }
}

TEST(FocusHandover, APinnedBuildThatFailsIsBuiltOnceUnpinned) {
    struct Row {
        const char* name;
        std::optional<std::string> uid;
        bool pinnedFormatUnusable;
        std::optional<std::string> expectedPin;
        bool runsPinned;
    };
    // clang-format off
    const Row rows[] = {
        {"chosenDeviceNotReady", "usb",  true,  std::nullopt, false},
        {"chosenDeviceGone",     "gone", false, "mic",        true},
        {"noChosenDevice",       {},     false, "mic",        true},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FocusFixture f({.inputDeviceUID = row.uid});
        // An empty format makes the pinned build fail as deviceNotReady, which leads to the
        // second, unpinned attempt. Only a row with a uid sets this flag, so the uid can be read
        // here.
        if (row.pinnedFormatUnusable) f.focus->setFormatForDevice(*row.uid, AudioFormat{});
        ASSERT_TRUE(run(f.scheduler, f.engine->prepare(AudioFormat::monoFloat(16000))));
        ASSERT_TRUE(run(f.scheduler, f.engine->startSession()));
        EXPECT_EQ(f.logged("focus graph would not build pinned (deviceNotReady); building it unpinned"),
                  row.pinnedFormatUnusable);
        EXPECT_TRUE(f.logged(std::string("voice processing graph running 0 ms after key-down, pinned ") +
                             (row.runsPinned ? "true" : "false") + "; waiting for its first buffer"));
        // A device missing from the catalogue falls back to the default "mic" and stays pinned;
        // only a device that is present but not ready ends up without a pin.
        EXPECT_EQ(f.focus->pinnedDevice(), row.expectedPin);
        // The failed pinned attempt is not counted, so the first row also gives one build.
        EXPECT_EQ(run(f.scheduler, f.engine->dictationGraphBuildCount()), 1);
        run(f.scheduler, f.engine->stopSession());
    }
}

TEST(FocusHandover, VoiceProcessingThatCannotBeEnabledLeavesTheDictationToThePlainGraph) {
    struct Row {
        const char* name;
        bool withFocusInput;
        const char* enableFailure;
        AudioCaptureError failure;
    };
    const Row rows[] = {
        {"enablingFails", true, "voice processing could not be enabled on the second engine: voice processing unavailable",
         AudioCaptureError::engineFailed("-50")},
        {"noSecondInput", false,
         "voice processing could not be enabled on the second engine: this system offers no second input engine",
         AudioCaptureError::engineFailed("-1")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FocusFixture f({.withFocusInput = row.withFocusInput});
        // This matters in the first row only. In the second the fake is never handed out, and the
        // missing factory causes the failure.
        f.focus->setVoiceProcessingAvailable(false);
        ASSERT_TRUE(run(f.scheduler, f.engine->prepare(AudioFormat::monoFloat(16000))));
        const MonotonicTime keyDown = f.uptimeIn(0);
        auto session = run(f.scheduler, f.engine->startSession());
        ASSERT_TRUE(session);
        EXPECT_TRUE(f.logged(row.enableFailure));
        EXPECT_TRUE(f.logged("focus on my voice could not be enabled for this dictation (" + row.failure.text() +
                             "); the plain graph carries it"));
        EXPECT_EQ(run(f.scheduler, f.engine->lastFocusFailure()), row.failure);
        EXPECT_FALSE(run(f.scheduler, f.engine->holdsVoiceProcessingUnit()));
        f.speakPlain(0.5, 0.3f, keyDown);
        run(f.scheduler, f.engine->stopSession());
        auto chunks = run(f.scheduler, testing::collectAll(std::move(session->audio)));
        // Half a second from key-down makes five chunks of 100 ms, so nothing was lost while
        // enabling failed.
        EXPECT_EQ(chunks.size(), 5u) << "the plain graph carried the dictation whole";
        EXPECT_EQ(run(f.scheduler, f.engine->dictationGraphBuildCount()), 0);
        EXPECT_EQ(run(f.scheduler, f.engine->lastHandoverMilliseconds()), std::nullopt);
        const auto lines = f.logs->messages("AudioCapture");
        // No unit was ever held, so key-up has nothing to release and must not log a rebuild.
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const std::string& l) { return l.starts_with("graph rebuilt after the dictation"); }),
                  0);
        // The failure stays readable until the next key-down clears it.
        f.focus->setVoiceProcessingAvailable(true);
        ASSERT_TRUE(run(f.scheduler, f.engine->startSession()));
        // With the fake usable again, the first row starts without a failure. The second still has
        // no second input, so the same key-down that clears the old failure records a new one.
        EXPECT_EQ(run(f.scheduler, f.engine->lastFocusFailure()).has_value(), !row.withFocusInput);
        run(f.scheduler, f.engine->stopSession());
    }
}

TEST(FocusHandover, TheSubstituteGraphHoldsAStandInUnitAndTheHandOverIsMeasuredFromKeyDown) {
    AudioCaptureEngine::Seams seams;
    // Both replaced builds succeed at once without touching an input. The engine still keeps its
    // books on the unit and the build count, so those can be tested alone.
    seams.buildGraph = [] { return tl::expected<void, AudioCaptureError>{}; };
    seams.buildFocusGraph = [] { return tl::expected<void, AudioCaptureError>{}; };
    FocusFixture f({.seams = seams});
    ASSERT_TRUE(run(f.scheduler, f.engine->prepare(AudioFormat::monoFloat(16000))));
    const MonotonicTime keyDown = f.uptimeIn(0);
    ASSERT_TRUE(run(f.scheduler, f.engine->startSession()));
    EXPECT_TRUE(run(f.scheduler, f.engine->holdsVoiceProcessingUnit()));
    EXPECT_EQ(run(f.scheduler, f.engine->dictationGraphBuildCount()), 1);
    EXPECT_EQ(f.focusInputsMade, 0) << "no input engine is touched";

    // Audio goes straight into the sink as focus audio, with a host time 1,234,567,890 ns after
    // key-down. That is reported as 1234 ms, cut rather than rounded. No plain audio came before
    // it, so nothing is trimmed and no hole is counted.
    f.engine->sinkForTesting().accept(std::vector<float>(1600, 0.5f), 16000, f.uptimeIn(0),
                                      MonotonicTime{keyDown.nanoseconds + 1'234'567'890}, CaptureSink::Source::focus);
    f.scheduler.runUntilIdle();
    EXPECT_EQ(run(f.scheduler, f.engine->lastHandoverMilliseconds()), std::optional<std::int64_t>(1234));
    EXPECT_TRUE(f.logged("voice processing took over at 1234 ms (trimmed 0 samples, hole 0 samples)"));

    run(f.scheduler, f.engine->stopSession());
    EXPECT_FALSE(run(f.scheduler, f.engine->holdsVoiceProcessingUnit()));
    EXPECT_EQ(run(f.scheduler, f.engine->dictationGraphBuildCount()), 2);
    run(f.scheduler, f.engine->shutDown());
    // The unit already went at key-up, so shutting down must not count another rebuild.
    EXPECT_EQ(run(f.scheduler, f.engine->dictationGraphBuildCount()), 2) << "nothing more to release";
}

TEST(FocusHandover, WithoutBuildingBesideTheDictationOnlyALineIsLogged) {
    FocusFixture f({});
    // The current options are read, changed in one field and written back, so voice processing
    // itself stays on. This happens before prepare, so the dictation starts under the new setting.
    auto options = run(f.scheduler, f.engine->currentOptions());
    options.buildsVoiceProcessingUnitDuringDictation = false;
    run(f.scheduler, f.engine->updateOptions(options));
    ASSERT_TRUE(run(f.scheduler, f.engine->prepare(AudioFormat::monoFloat(16000))));
    ASSERT_TRUE(run(f.scheduler, f.engine->startSession()));
    const auto lines = f.logs->messages("AudioCapture");
    // Only the start of the line is compared, and it must appear exactly once.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.starts_with("focus on my voice is on; "); }),
              1);
    EXPECT_EQ(f.focusInputsMade, 0);
    run(f.scheduler, f.engine->stopSession());
    // Neither key-down nor key-up built anything, as there was no unit to make or release.
    EXPECT_EQ(run(f.scheduler, f.engine->dictationGraphBuildCount()), 0);
}

} // namespace
} // namespace quillotte
