/*
 * Takes a sentence from microphone samples to a transcript and an audio file, running the real
 * capture engine over a fake input. A test starts a take, feeds samples, fires a stop signal and
 * reads the result; the work runs on a manual scheduler, so time passes only when the test
 * advances it. Later tests go a level lower, to the recorder, the tee that measures audio on its
 * way to the engine, and the sink that writes Opus files. The expected durations, peaks and sample
 * counts follow from the samples fed.
 */
#include "DictationCore/Concurrency/Spawn.h"
#include "DictationCore/Teach/TeachStorage.h"
#include "DictationSpeech/Teach/TeachAudioFileSink.h"
#include "DictationSpeech/Teach/TeachStorageLog.h"
#include "DictationSpeech/Teach/TeachTakeAudio.h"
#include "DictationSpeech/Teach/TeachTakeService.h"
#include "DictationSpeech/tests/Teach/TeachFakes.h"
#include "DictationSpeech/tests/support/AudioFileFrames.h"
#include "DictationSpeech/tests/support/StreamCollection.h"
#include "Platform/Audio/FakeAudioDeviceCatalog.h"
#include "Platform/Audio/FakeAudioInputEngine.h"
#include "Platform/Log/ScopedLogCapture.h"
#include "TestSupport/Concurrency/ManualScheduler.h"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

namespace quillotte {
namespace {

namespace fs = std::filesystem;
using platform::AudioFormat;

const VoiceSentence sentence{"c01-l1-s1", "The quick brown fox.", {"k"}, std::nullopt, std::nullopt, false};

// The real capture engine over a fake 16 kHz mono microphone, the take
// service, and a folder for its files, all on one manual scheduler.
struct TakeFixture {
    ManualScheduler scheduler;
    platform::ScopedLogCapture logs;
    std::shared_ptr<platform::FakeAudioInputEngine> input = std::make_shared<platform::FakeAudioInputEngine>();
    std::shared_ptr<platform::FakeAudioDeviceCatalog> catalogue = std::make_shared<platform::FakeAudioDeviceCatalog>();
    std::shared_ptr<AudioCaptureEngine> capture;
    std::shared_ptr<testing::TakeEngine> engine = std::make_shared<testing::TakeEngine>(scheduler.pool());
    std::shared_ptr<testing::RecordingSpeaker> speaker = std::make_shared<testing::RecordingSpeaker>();
    bool hasEngine = true;
    std::shared_ptr<TeachTakeService> service;
    fs::path folder;

    TakeFixture() {
        // The process id and the test's name keep the folders of parallel runs apart. A folder
        // left behind by an earlier process with the same id is removed first.
        folder = fs::temp_directory_path() / ("quillotte-take-" + std::to_string(getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        input->setFormat(AudioFormat{AudioFormat::CommonFormat::float32, 16000, 1, true});
        catalogue->setDevices({{{"mic", "Microphone", 1, true}, 16000}}, "mic");
        AudioCaptureEngine::Options options;
        options.ringWarmWindow = Duration{};
        capture = AudioCaptureEngine::make(
            {scheduler.makeStrand(), scheduler.continuousClock(), scheduler.uptimeClock(), input, catalogue, nullptr}, options);
        // The engine is looked up through the fixture, so a test can turn hasEngine off later. The
        // callback holds this fixture's address, so the fixture must stay where it was built.
        service = TeachTakeService::make({scheduler.makeStrand(), scheduler.makeStrand(), scheduler.continuousClock(),
                                          scheduler.wallClock(), capture,
                                          [this]() -> Task<std::optional<TeachTakeEngine>> { return provide(this); },
                                          speaker});
    }
    ~TakeFixture() {
        // The owners are released before the clock jumps an hour, so that sleeps still pending run
        // out while the scheduler, declared first and destroyed last, is alive.
        service.reset();
        capture.reset();
        catalogue.reset();
        input.reset();
        scheduler.advance(seconds(3600));
        fs::remove_all(folder);
    }
    // Static, with the fixture as an argument, so the coroutine's frame holds the pointer itself
    // and does not depend on the callback's closure.
    static Task<std::optional<TeachTakeEngine>> provide(TakeFixture* f) {
        if (!f->hasEngine) co_return std::nullopt;
        co_return TeachTakeEngine{f->engine, AudioFormat::monoFloat(16000)};
    }
    // `secondsOfAudio` at a constant level, in whole tap buffers.
    void speak(double secondsOfAudio, float value) {
        // A tap buffer holds 4800 samples, 0.3 s, so the lengths used are multiples of that: 0.9 s
        // is 14400 samples, or three buffers.
        input->feed(std::vector<float>(std::size_t(secondsOfAudio * 16000), value));
        scheduler.runUntilIdle();
    }
    TaskHandle<tl::expected<TeachTakeResult, AnyError>> startTake(std::optional<fs::path> url,
                                                                   testing::TestStopSignal& stop,
                                                                   TeachTaking::LevelCallback onLevel = nullptr) {
        auto take = spawn(scheduler.main(), service->record(sentence, std::move(url), std::move(onLevel), stop.function()));
        // Runs until the take waits for audio or a stop, or has been refused. The refusal tests
        // rely on the second case and find the take finished without firing the signal.
        scheduler.runUntilIdle();
        return take;
    }
    tl::expected<TeachTakeResult, AnyError> finish(TaskHandle<tl::expected<TeachTakeResult, AnyError>> take,
                                                   testing::TestStopSignal& stop) {
        stop.fire();
        scheduler.runUntilIdle();
        EXPECT_TRUE(take.isFinished());
        // A take that did not end has no value to read, so an error stands in for it and the test
        // can go on to report the failure.
        if (!take.isFinished()) return tl::unexpected(AnyError(TeachRecorderError::theSceneWentAway));
        return *take.finishedValue();
    }
};

bool isRecording(TakeFixture& f) {
    auto recording = spawn(f.scheduler.main(), f.service->recorder()->isRecording());
    f.scheduler.runUntilIdle();
    return *recording.finishedValue();
}

TEST(TeachTakeService, RecordsTranscribesAndWritesTheTake) {
    TakeFixture f;
    const fs::path url = f.folder / "c01-l1-s1.opus";
    testing::TestStopSignal stop;
    std::vector<double> levels;
    auto take = f.startTake(url, stop, [&](double v) { levels.push_back(v); });
    // While the take runs, its audio goes to a separate recording path; the final name appears
    // only once the take is complete.
    EXPECT_TRUE(fs::exists(TeachTakeService::recordingPath(url)));
    EXPECT_FALSE(fs::exists(url));
    f.speak(3.0, 0.25f);
    const auto result = f.finish(take, stop);
    ASSERT_TRUE(result) << result.error().description();
    EXPECT_EQ(result->sentenceID, "c01-l1-s1");
    EXPECT_EQ(result->reference, "The quick brown fox.");
    EXPECT_EQ(result->rawTranscript, "the quick brown fox");
    // 48000 samples at 16 kHz are 3 s. The test never advanced the clock, so the length can only
    // come from the samples.
    EXPECT_DOUBLE_EQ(result->duration, 3.0);
    EXPECT_NEAR(result->peakLevel, 0.25, 1e-6);
    EXPECT_FALSE(result->measuredFromTheClock);
    EXPECT_EQ(result->audioURL, url);
    EXPECT_EQ(*f.engine->samplesHeard, 48000);
    EXPECT_FALSE(levels.empty());
    const auto lines = f.logs->messages("Teach");
    EXPECT_EQ(lines, std::vector<std::string>{"teach take kept, 3 s"});

    EXPECT_FALSE(fs::exists(TeachTakeService::recordingPath(url)));
    const auto decoded = testing::decodeAudioFile(url);
    ASSERT_TRUE(decoded);
    EXPECT_TRUE(testing::isOggOpusFile(url));
    EXPECT_EQ(decoded->channels, 1);
    EXPECT_EQ(decoded->sampleRate, 16000);
    EXPECT_EQ(decoded->frames(), 48000);
    EXPECT_FALSE(isRecording(f));
}

TEST(TeachTakeService, AFailedReTakeKeepsTheEarlierTakesAudio) {
    TakeFixture f;
    const fs::path url = f.folder / "c01-l1-s1.opus";
    {
        testing::TestStopSignal stop;
        auto take = f.startTake(url, stop);
        f.speak(0.9, 0.5f);
        ASSERT_TRUE(f.finish(take, stop));
    }
    const auto first = fs::file_size(url);
    {
        // The microphone is busy (a dictation holds it): the re-take fails.
        auto dictation = spawn(f.scheduler.main(), f.capture->startSession());
        f.scheduler.runUntilIdle();
        ASSERT_TRUE(dictation.finishedValue()->has_value());
        testing::TestStopSignal stop;
        auto take = f.startTake(url, stop);
        // Refused at once, without a stop signal. The earlier file keeps its size and no recording
        // file is left beside it.
        ASSERT_TRUE(take.isFinished());
        EXPECT_EQ(take.finishedValue()->error().as<TeachRecorderError>(), TeachRecorderError::microphoneUnavailable);
        EXPECT_EQ(fs::file_size(url), first);
        EXPECT_FALSE(fs::exists(TeachTakeService::recordingPath(url)));
        // The dictation must let go of the microphone before the next take can have it.
        auto stopped = spawn(f.scheduler.main(), f.capture->stopSession());
        f.scheduler.runUntilIdle();
    }
    {
        testing::TestStopSignal stop;
        auto take = f.startTake(url, stop);
        f.speak(2.4, 0.5f);
        ASSERT_TRUE(f.finish(take, stop));
        // A successful re-take replaces the file: 2.4 s gives 38400 frames, with none of the first
        // take's 14400 added.
        EXPECT_EQ(testing::decodeAudioFile(url)->frames(), 2 * 19200);
    }
}

TEST(TeachTakeService, WithoutALocationOrEngine) {
    TakeFixture f;
    testing::TestStopSignal stop;
    auto take = f.startTake(std::nullopt, stop);
    f.speak(0.3, 0.1f);
    const auto result = f.finish(take, stop);
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->audioURL);
    EXPECT_EQ(result->rawTranscript, "the quick brown fox");

    // A location the file cannot be made at: the take runs without a file.
    testing::TestStopSignal again;
    auto noFile = f.startTake(f.folder / "missing" / "x.opus", again);
    f.speak(0.3, 0.1f);
    const auto without = f.finish(noFile, again);
    ASSERT_TRUE(without);
    EXPECT_FALSE(without->audioURL);

    f.hasEngine = false;
    testing::TestStopSignal unused;
    auto refused = f.startTake(f.folder / "y.opus", unused);
    ASSERT_TRUE(refused.isFinished());
    EXPECT_EQ(refused.finishedValue()->error().as<TeachRecorderError>(), TeachRecorderError::engineUnavailable);
    unused.fire();
    f.scheduler.runUntilIdle();
}

TEST(TeachTakeService, AFailingEngineStillGivesTheMeasuredTake) {
    TakeFixture f;
    f.engine->finishError = SpeechEngineError::notPrepared();
    testing::TestStopSignal stop;
    auto take = f.startTake(f.folder / "a.opus", stop);
    f.speak(0.6, 0.4f);
    const auto result = f.finish(take, stop);
    ASSERT_TRUE(result);
    // The engine's failure costs only the text. The peak, the length of 0.6 s and the file come
    // from the audio on its way in, so they are kept.
    EXPECT_EQ(result->rawTranscript, "");
    EXPECT_NEAR(result->peakLevel, 0.4, 1e-6);
    EXPECT_DOUBLE_EQ(result->duration, 0.6);
    EXPECT_TRUE(result->audioURL);
}

TEST(TeachTakeService, APreparationFailurePassesTheCaptureErrorOn) {
    TakeFixture f;
    f.input->setFormat({});
    // With neither an input format nor a device, capture cannot be prepared, and its own error
    // type comes through in place of a TeachRecorderError.
    f.catalogue->setDevices({}, std::nullopt);
    testing::TestStopSignal stop;
    auto take = f.startTake(f.folder / "a.opus", stop);
    ASSERT_TRUE(take.isFinished());
    EXPECT_EQ(take.finishedValue()->error().as<AudioCaptureError>(), AudioCaptureError::deviceUnavailable());
    stop.fire();
    f.scheduler.runUntilIdle();
}

TEST(TeachTakeRecorder, NobodyStoppingEndsTheTakeAtTheCeiling) {
    TakeFixture f;
    testing::TestStopSignal stop;
    auto take = f.startTake(std::nullopt, stop);
    f.speak(1.2, 0.2f);
    // Feeding audio does not move the clock, so the ceiling is reached only with these 44 s and 1
    // s more, 45 s after the start. The length is still 1.2 s, taken from the samples and not from
    // the time waited.
    f.scheduler.advance(seconds(44));
    EXPECT_FALSE(take.isFinished());
    f.scheduler.advance(seconds(1));
    ASSERT_TRUE(take.isFinished());
    EXPECT_DOUBLE_EQ(take.finishedValue()->value().duration, 1.2);
    // The stop signal of an ended take stops nothing later.
    auto dictation = spawn(f.scheduler.main(), f.capture->startSession());
    f.scheduler.runUntilIdle();
    stop.fire();
    f.scheduler.runUntilIdle();
    // A second session is asked for only to see whether the first still runs: alreadyRunning means
    // that the late signal did not stop it.
    auto stillRunning = spawn(f.scheduler.main(), f.capture->startSession());
    f.scheduler.runUntilIdle();
    EXPECT_EQ(stillRunning.finishedValue()->error(), AudioCaptureError::alreadyRunning());
}

TEST(TeachTakeRecorder, AFailedWriteStopsWritingButNotTheTake) {
    TakeFixture f;
    // Refuses from its third write on. Calling the recorder directly lets the test put this sink
    // where the service would use its own.
    auto sink = std::make_shared<testing::MemorySink>(3);
    testing::TestStopSignal stop;
    auto take = spawn(f.scheduler.main(),
                      f.service->recorder()->record(sentence, f.engine, sink, f.folder / "a.opus", nullptr, stop.function(),
                                                    AudioFormat::monoFloat(16000)));
    f.scheduler.runUntilIdle();
    // A second take while this one records is refused without touching it.
    auto second = spawn(f.scheduler.main(),
                        f.service->recorder()->record(sentence, f.engine, nullptr, std::nullopt, nullptr, nullptr,
                                                      AudioFormat::monoFloat(16000)));
    f.scheduler.runUntilIdle();
    EXPECT_EQ(second.finishedValue()->error().as<TeachRecorderError>(), TeachRecorderError::microphoneUnavailable);
    f.speak(1.5, 0.3f); // five chunks of 4800
    const auto result = f.finish(take, stop);
    ASSERT_TRUE(result);
    // Of the five chunks two are kept, the third fails and the last two are not tried. The engine
    // still hears all five, 24000 samples, and the result names no file although a path was given.
    EXPECT_EQ(sink->writes, 3);
    EXPECT_EQ(sink->written.size(), 2u);
    EXPECT_EQ(sink->finishes, 1);
    EXPECT_EQ(*f.engine->samplesHeard, 24000);
    EXPECT_FALSE(result->audioURL);
    // The take lasts 1.5 s but is logged as 1 s, the fraction dropped.
    EXPECT_EQ(f.logs->messages("Teach"),
              (std::vector<std::string>{"teach take audio could not be written", "teach take kept, 1 s"}));
}

TEST(TeachTakeRecorder, HearSpeaksAndPausesOnlyWhenAsked) {
    TakeFixture f;
    auto quiet = spawn(f.scheduler.main(), f.service->hear("One.", false));
    f.scheduler.runUntilIdle();
    EXPECT_TRUE(quiet.isFinished());
    EXPECT_TRUE(f.speaker->spoken.empty());

    auto spoken = spawn(f.scheduler.main(), f.service->hear("Two.", true));
    f.scheduler.runUntilIdle();
    EXPECT_EQ(f.speaker->spoken, std::vector<std::string>{"Two."});
    // A pause of 600 ms follows once the speaker returns: still pending at 599, over one later.
    f.scheduler.advance(milliseconds(599));
    EXPECT_FALSE(spoken.isFinished());
    f.scheduler.advance(milliseconds(1));
    EXPECT_TRUE(spoken.isFinished());

    auto cancelled = spawn(f.scheduler.main(), f.service->hear("Three.", true));
    f.scheduler.runUntilIdle();
    // The clock is not advanced after this, so only the cancellation can end the pause.
    cancelled.cancel();
    f.scheduler.runUntilIdle();
    EXPECT_TRUE(cancelled.isFinished());
}

TEST(TeachTakeAudio, TeeMeasuresAndPassesChunksOn) {
    ManualScheduler scheduler;
    auto input = AsyncStream<AudioChunk>::make();
    auto sink = std::make_shared<testing::MemorySink>();
    std::optional<TeachTeeSummary> summary;
    // The summary comes through a callback once the input has been read to its end, so it stays
    // unset until the output is drained.
    auto output = teeTakeAudio(input.stream, sink, [&](TeachTeeSummary s) { summary = s; });
    const float nan = std::numeric_limits<float>::quiet_NaN();
    input.continuation.yield(AudioChunk{{0.0f, 0.0f}, 16000, {}});
    // The peak is taken from magnitudes, so -0.5 beats 0.25. The NaN is passed over for the peak
    // but still counts as a sample: 2 + 3 + 0 = 5. The empty chunk is passed on as well, which
    // makes three chunks.
    input.continuation.yield(AudioChunk{{0.25f, -0.5f, nan}, 16000, {}});
    input.continuation.yield(AudioChunk{{}, 16000, {}});
    input.continuation.finish();
    auto chunks = spawn(scheduler.main(), testing::collectAll(output));
    scheduler.runUntilIdle();
    ASSERT_TRUE(chunks.isFinished());
    EXPECT_EQ(chunks.finishedValue()->size(), 3u);
    ASSERT_TRUE(summary);
    EXPECT_EQ(*summary, (TeachTeeSummary{5, 0.5, true}));
    EXPECT_EQ(sink->finishes, 1);

    auto empty = AsyncStream<AudioChunk>::make();
    auto emptySink = std::make_shared<testing::MemorySink>();
    std::optional<TeachTeeSummary> none;
    auto drained = spawn(scheduler.main(), testing::collectAll(teeTakeAudio(empty.stream, emptySink, [&](TeachTeeSummary s) { none = s; })));
    empty.continuation.finish();
    scheduler.runUntilIdle();
    EXPECT_TRUE(drained.isFinished());
    // An input that ends without a chunk still gives a summary, with zero samples and peak, and
    // closes the sink once.
    EXPECT_EQ(none, (TeachTeeSummary{0, 0, true}));
    EXPECT_EQ(emptySink->finishes, 1);

    testing::TakeEngine engine(scheduler.pool());
    auto feed = AsyncStream<AudioChunk>::make();
    // Fails from the first write. Unlike the recorder, which gives up after one failure,
    // transcribeTakeAudio offers the sink both chunks.
    auto failing = std::make_shared<testing::MemorySink>(1);
    // The engine is on the stack, so the shared pointer gets a deleter that does nothing.
    auto transcribed = spawn(scheduler.main(), transcribeTakeAudio(feed.stream, std::shared_ptr<SpeechEngine>(&engine, [](SpeechEngine*) {}), failing));
    feed.continuation.yield(AudioChunk{{0.1f, -0.75f}, 16000, {}});
    feed.continuation.yield(AudioChunk{{0.2f}, 16000, {}});
    feed.continuation.finish();
    scheduler.runUntilIdle();
    ASSERT_TRUE(transcribed.isFinished());
    EXPECT_EQ(transcribed.finishedValue()->text, "the quick brown fox");
    EXPECT_EQ(transcribed.finishedValue()->frames, 3);
    EXPECT_DOUBLE_EQ(transcribed.finishedValue()->peak, 0.75);
    EXPECT_EQ(failing->writes, 2); // goes on writing after a failure
}

TEST(TeachAudioFileSink, WritesAnyCaptureRateAndRefusesAnUnwritablePlace) {
    const fs::path folder = fs::temp_directory_path() / ("quillotte-sink-" + std::to_string(getpid()));
    fs::create_directories(folder);
    {
        // The sink has to be closed before the file is decoded. Leaving this block destroys it and
        // does that, as finish() is not called.
        auto sink = TeachAudioFileSink::make(folder / "a.opus", 44100);
        ASSERT_TRUE(sink);
        std::vector<float> tone(44100);
        // A sine of amplitude 0.5; 0.0627 radians a sample at 44100 Hz is about 440 Hz.
        for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = float(0.5 * std::sin(double(i) * 0.0627));
        ASSERT_TRUE((*sink)->write(AudioChunk{tone, 44100, {}}));
        ASSERT_TRUE((*sink)->write(AudioChunk{{}, 44100, {}}));
    }
    const auto decoded = testing::decodeAudioFile(folder / "a.opus");
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->sampleRate, 48000); // Opus has no 44.1 kHz; resampled on the way
    // One second of tone should stay one second, so 44100 samples become about 48000 frames; the
    // 600 allowed either way is 12.5 ms.
    EXPECT_NEAR(double(decoded->frames()), 48000.0, 600.0);
    EXPECT_EQ(TeachAudioFileSink::make(folder / "no" / "such" / "b.opus", 16000).error(),
              TeachRecorderError::couldNotWriteTheFile);
    // A rate of 0 is refused without leaving a file behind, which the next line checks.
    EXPECT_FALSE(TeachAudioFileSink::make(folder / "c.opus", 0));
    EXPECT_FALSE(fs::exists(folder / "c.opus"));
    fs::remove_all(folder);
}

TEST(TeachStorageLog, LogsATakesFileMovedAside) {
    platform::ScopedLogCapture logs;
    // The logger is a callable that takes the two paths of the move. Only the text of the paths
    // matters here, so the files need not exist.
    teachStorageLogger()(TeachStorage::MovedAside{"/v/short/takes.json", "/v/short/takes-unreadable-1.json"});
    EXPECT_EQ(logs->messages("Teach"),
              std::vector<std::string>{"takes file /v/short/takes.json could not be read; moved it to "
                                       "/v/short/takes-unreadable-1.json before saving"});
}

} // namespace
} // namespace quillotte
