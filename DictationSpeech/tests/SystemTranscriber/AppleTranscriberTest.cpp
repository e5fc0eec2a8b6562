/*
 * Drives a transcription runner directly, and the speech and dictation engines through their
 * common base, against a fake recogniser that answers from a script. Coroutines are spawned on a
 * manual scheduler and pumped until idle, so nearly all the tests need no real threads; the last
 * one uses a real pool because it must hold a load back. A session goes from prepare to start,
 * takes audio and is then finished or cancelled. The tests compare what each step returns with the
 * recogniser's record, the log lines and the segments left in the stream.
 */
#include "DictationSpeech/SystemTranscriber/AppleTranscriptionRunner.h"
#include "DictationSpeech/SystemTranscriber/DictationTranscriberEngine.h"
#include "DictationSpeech/SystemTranscriber/SpeechTranscriberEngine.h"

#include "DictationCore/Concurrency/BlockingPool.h"
#include "DictationCore/Concurrency/Spawn.h"
#include "DictationCore/Speech/SpeechEngineError.h"
#include "Platform/Log/ScopedLogCapture.h"
#include "Platform/Speech/FakeRecognitionSystem.h"
#include "TestSupport/Concurrency/ManualScheduler.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

using namespace quillotte;
using platform::RecognizerResult;

namespace {

using Strings = std::vector<std::string>;

AudioChunk chunk(std::size_t samples) { return AudioChunk{std::vector<float>(samples, 0.1f), 16000, {}}; }

// A session that says "hello" then "hello world": two batches of volatile
// and final hypotheses while audio comes, the last final at the end.
platform::FakeRecognitionSystem::Script helloWorld() {
    platform::FakeRecognitionSystem::Script script;
    // Each processed chunk uses up one batch: the first gives "hel", the second the final "hello "
    // and the volatile "wor". Both finals carry a space at the seam, so plain joining would give
    // two spaces where the engine's result has one.
    script.batches = {{{"hel", false, 0.0, 0.2}}, {{"hello ", true, 0.0, 0.5}, {"wor", false, 0.6, 0.7}}};
    // Delivered when the input ends, so it is missing from a session that is cancelled or whose
    // finalisation fails.
    script.finalResults = {{" world", true, 0.6, 1.0}};
    return script;
}

// One scheduler, one log capture and one fake system serve everything a test makes, so the record
// and the log add up over all the runners and engines of that test.
struct Fixture {
    ManualScheduler scheduler;
    platform::ScopedLogCapture logs;
    std::shared_ptr<platform::FakeRecognitionSystem> system = platform::FakeRecognitionSystem::make();

    template <class T>
    T run(Task<T> task) {
        // The task may wait only for work that is already queued: one still suspended when the
        // scheduler falls idle fails the expectation.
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

    std::shared_ptr<AppleTranscriptionRunner> runner() {
        // Each call gives a fresh runner on its own strand over the same system. The logger's name
        // is the category the tests read back from the log capture.
        return AppleTranscriptionRunner::make({scheduler.makeStrand(), scheduler.blocking(), system},
                                              platform::RecognizerSetup{"en_US", true, std::nullopt, {}},
                                              system->analyzerFormat(), platform::Logger("SpeechTranscriber"));
    }

    // Everything a segment stream carried until it ended.
    std::vector<TranscriptSegment> drain(AsyncStream<TranscriptSegment> stream) {
        // The coroutine is a static function that takes the stream by value, so the stream lives
        // in the coroutine's own frame while it is suspended. It ends only when next() gives
        // nothing, so draining a stream that was never finished fails in run().
        struct Collect {
            static Task<std::vector<TranscriptSegment>> all(AsyncStream<TranscriptSegment> s) {
                std::vector<TranscriptSegment> out;
                while (auto segment = co_await s.next()) out.push_back(*segment);
                co_return out;
            }
        };
        return run(Collect::all(std::move(stream)));
    }
};

std::vector<std::pair<std::string, bool>> textsAndFinality(const std::vector<TranscriptSegment>& segments) {
    std::vector<std::pair<std::string, bool>> out;
    for (const auto& s : segments) out.emplace_back(s.text, s.isFinal);
    return out;
}

} // namespace

TEST(AppleTranscriptionRunner, StreamsVolatileAndFinalSegmentsAndFinishesWithTheFinals) {
    Fixture f;
    f.system->setScript(helloWorld());
    auto runner = f.runner();
    ASSERT_TRUE(f.run(runner->prepare({})).has_value());
    auto stream = f.run(runner->start());
    ASSERT_TRUE(stream.has_value());
    f.run(runner->feed(chunk(1600)));
    f.run(runner->feed(chunk(1600)));
    f.run(runner->endInput());
    auto finals = f.run(runner->finish());
    ASSERT_TRUE(finals.has_value());

    // The finals keep the recogniser's own spacing, and the volatile guesses "hel" and "wor" are
    // left out.
    EXPECT_EQ(textsAndFinality(*finals), (std::vector<std::pair<std::string, bool>>{{"hello ", true}, {" world", true}}));
    ASSERT_TRUE((*finals)[1].audioRange.has_value());
    EXPECT_EQ((*finals)[1].audioRange->start, milliseconds(600));
    EXPECT_EQ((*finals)[1].audioRange->end, seconds(1));
    // The stream is read only after the finish, so it must have kept all four segments for a late
    // reader.
    EXPECT_EQ(textsAndFinality(f.drain(std::move(*stream))),
              (std::vector<std::pair<std::string, bool>>{
                  {"hel", false}, {"hello ", true}, {"wor", false}, {" world", true}}));
    const auto record = f.system->record();
    EXPECT_EQ(record.processCalls, 2);
    EXPECT_EQ(record.sampleCount, 3200u);
    EXPECT_EQ(record.endCalls, 1);
    EXPECT_TRUE(record.contextualStrings.empty());
    // Characters are counted over the finals as received: 6 in "hello " and 6 in " world" make 12,
    // both seam spaces included.
    EXPECT_EQ(f.logs->messages("SpeechTranscriber"), Strings{"results ended: 2 volatile, 2 final, 12 characters"});
    // Finished once: a second finish returns nothing.
    EXPECT_TRUE(f.run(runner->finish())->empty());
}

TEST(AppleTranscriptionRunner, AFailingRecogniserEndsTheSessionWithTheFinalsSoFar) {
    Fixture f;
    auto script = helloWorld();
    // With the first batch gone, the first chunk brings "hello " and "wor" together, so a final is
    // already in hand when the failure comes.
    script.batches.pop_front();
    script.batches.push_back({});
    f.system->setScript(script);
    auto runner = f.runner();
    ASSERT_TRUE(f.run(runner->prepare({})).has_value());
    auto stream = f.run(runner->start());
    f.run(runner->feed(chunk(1600)));
    f.system->setScript({{}, {}, AnyError::foreign("quillotte.Recognizer", 5, "decoder broke"), {}, {}, {}});
    f.run(runner->feed(chunk(1600)));
    f.run(runner->feed(chunk(1600)));
    auto finals = f.run(runner->finish());
    ASSERT_TRUE(finals.has_value());
    // An error while audio is coming in is not passed to the caller: finish still succeeds, with
    // the one final heard before it.
    EXPECT_EQ(textsAndFinality(*finals), (std::vector<std::pair<std::string, bool>>{{"hello ", true}}));
    // Three chunks were fed but the third never reached the recogniser, and the input was not
    // finalised either, because the failure had already ended the session.
    EXPECT_EQ(f.system->record().processCalls, 2);
    EXPECT_EQ(f.system->record().endCalls, 0);
    EXPECT_EQ(f.logs->messages("SpeechTranscriber"),
              (Strings{"result stream ended with an error: 5", "results ended: 1 volatile, 1 final, 6 characters"}));
    EXPECT_EQ(f.drain(std::move(*stream)).size(), 2u);
}

// A recogniser that fails at the end of input fails the finish: the finals
// heard before it are not passed off as the whole transcript.
TEST(AppleTranscriptionRunner, AFailedFinalisationFailsTheFinish) {
    Fixture f;
    auto script = helloWorld();
    // Both chunks go through as usual. Only the end of input fails, and that error has to wait
    // until finish reports it.
    script.endError = AnyError::foreign("quillotte.Recognizer", 9, "the decoder could not finish");
    f.system->setScript(script);
    auto runner = f.runner();
    ASSERT_TRUE(f.run(runner->prepare({})).has_value());
    auto stream = f.run(runner->start());
    ASSERT_TRUE(stream.has_value());
    f.run(runner->feed(chunk(1600)));
    f.run(runner->feed(chunk(1600)));
    f.run(runner->endInput());
    auto finals = f.run(runner->finish());
    ASSERT_FALSE(finals.has_value());
    EXPECT_EQ(finals.error().code(), 9);
    EXPECT_EQ(f.system->record().endCalls, 1);
    EXPECT_EQ(f.drain(std::move(*stream)).size(), 3u);
    // The failure is handed over once. After it the runner counts as finished, and a second finish
    // gives an empty success.
    EXPECT_TRUE(f.run(runner->finish())->empty());
}

TEST(AppleTranscriptionRunner, StartsOnceAndCancelEndsItForGood) {
    {
        Fixture f;
        auto runner = f.runner();
        ASSERT_TRUE(f.run(runner->prepare({"Quillotte", "Zop"})).has_value());
        EXPECT_EQ(f.system->record().contextualStrings, (std::vector<Strings>{{"Quillotte", "Zop"}}));
        auto first = f.run(runner->start());
        ASSERT_TRUE(first.has_value());
        // A second start is refused with notPrepared although the runner was prepared: the first
        // start used the preparation up.
        auto second = f.run(runner->start());
        ASSERT_FALSE(second.has_value());
        EXPECT_EQ(SpeechEngineError::from(second.error()), SpeechEngineError::notPrepared());
        f.run(runner->cancel());
        // drain returns only if cancel closed the stream, so this checks the ending as well as the
        // lack of segments.
        EXPECT_TRUE(f.drain(std::move(*first)).empty());
        EXPECT_TRUE(f.run(runner->finish())->empty());
        EXPECT_EQ(f.system->record().endCalls, 0);
    }
    {
        Fixture f;
        auto runner = f.runner();
        ASSERT_TRUE(f.run(runner->prepare({})).has_value());
        // Cancelled between prepare and start, the runner never begins a recogniser session, and
        // finish still answers with an empty list, not an error.
        f.run(runner->cancel());
        EXPECT_TRUE(f.run(runner->finish())->empty());
        EXPECT_EQ(f.system->record().beginCalls, 0);
    }
}

TEST(AppleTranscriptionRunner, AFailedStartEndsBothStreamsAndLogsTheEmptyResults) {
    Fixture f;
    auto script = helloWorld();
    script.beginError = AnyError::foreign("quillotte.Recognizer", 7, "no microphone model");
    f.system->setScript(script);
    auto runner = f.runner();
    ASSERT_TRUE(f.run(runner->prepare({})).has_value());
    auto started = f.run(runner->start());
    ASSERT_FALSE(started.has_value());
    EXPECT_EQ(started.error().code(), 7);
    EXPECT_EQ(f.logs->messages("SpeechTranscriber"), Strings{"results ended: 0 volatile, 0 final, 0 characters"});
    // A caller may still feed and finish after the failed start. The chunk is dropped before the
    // recogniser and finish gives an empty success, so the error returned by start is the one that
    // tells of the failure.
    f.run(runner->feed(chunk(1600)));
    auto finals = f.run(runner->finish());
    ASSERT_TRUE(finals.has_value());
    EXPECT_TRUE(finals->empty());
    EXPECT_EQ(f.system->record().processCalls, 0);
    EXPECT_EQ(f.system->record().endCalls, 0);
    // The failed start used up the preparation, so a new attempt on this runner is refused, not
    // retried.
    EXPECT_EQ(SpeechEngineError::from(f.run(runner->start()).error()), SpeechEngineError::notPrepared());
}

TEST(AppleTranscriptionRunner, PrepareFailsWhenTheModelWillNotLoad) {
    Fixture f;
    f.system->setLoadError(AnyError::foreign("quillotte.Recognizer", 1, "no model"));
    auto runner = f.runner();
    auto prepared = f.run(runner->prepare({}));
    ASSERT_FALSE(prepared.has_value());
    EXPECT_EQ(prepared.error().domainAndCode(), "quillotte.Recognizer.1");

    // Phrases that cannot be set end the prepare with that failure.
    Fixture g;
    platform::FakeRecognitionSystem::Script script;
    script.contextError = AnyError::foreign("quillotte.Recognizer", 6, "the phrases' model could not be written");
    g.system->setScript(script);
    // Every call of g.runner() makes a new runner over the same system, so the second prepare
    // below starts afresh while the phrase error is still scripted.
    auto phrased = g.run(g.runner()->prepare({"Quillotte"}));
    ASSERT_FALSE(phrased.has_value());
    EXPECT_EQ(phrased.error().domainAndCode(), "quillotte.Recognizer.6");
    EXPECT_TRUE(g.run(g.runner()->prepare({})).has_value()); // without phrases nothing is set
}

namespace {

// The scheduler and the fake system belong to the base, so they exist before the engines are built
// from them. Both engines use that one system, and its record lists their calls together in the
// order they were made.
struct EngineFixture : Fixture {
    std::shared_ptr<SpeechTranscriberEngine> speech =
        SpeechTranscriberEngine::make({scheduler.makeStrand(), scheduler.blocking(), system});
    std::shared_ptr<DictationTranscriberEngine> dictation =
        DictationTranscriberEngine::make({scheduler.makeStrand(), scheduler.blocking(), system});
};

} // namespace

TEST(AppleTranscriberEngine, ASessionRelaysSegmentsAndFinishesWithTheJoinedText) {
    for (bool useDictation : {false, true}) {
        SCOPED_TRACE(useDictation ? "dictation" : "speech");
        EngineFixture f;
        AppleTranscriberEngine& engine = useDictation ? static_cast<AppleTranscriberEngine&>(*f.dictation) : *f.speech;
        f.system->setScript(helloWorld());
        EXPECT_EQ(f.run(engine.preferredFormat()), std::nullopt);
        ASSERT_TRUE(f.run(engine.prepare("en-US")).has_value());
        EXPECT_EQ(f.run(engine.preferredFormat()), f.system->analyzerFormat());
        auto audio = AsyncStream<AudioChunk>::make();
        auto segments = f.run(engine.start(audio.stream));
        ASSERT_TRUE(segments.has_value());
        // The scheduler is not run between these yields and finish, so finish is asked for while
        // audio may still be queued and must not return before all of it has been fed.
        audio.continuation.yield(chunk(1600));
        audio.continuation.yield(chunk(1600));
        audio.continuation.finish();
        auto result = f.run(engine.finish());
        ASSERT_TRUE(result.has_value());
        // The two spaces at the seam are reduced to one. The duration adds up the finals' own
        // ranges, 500 ms for 0.0 to 0.5 and 400 ms for 0.6 to 1.0, so the 100 ms gap between them
        // is not counted.
        EXPECT_EQ(*result, (TranscriptResult{"hello world", milliseconds(900), std::nullopt}));
        EXPECT_EQ(f.drain(std::move(*segments)).size(), 4u);
        EXPECT_EQ(f.system->record().sampleCount, 3200u);
        // finish drops the session: the next one must be prepared afresh.
        EXPECT_EQ(f.run(engine.finish()), tl::unexpected(SpeechEngineError::notPrepared()));
        EXPECT_EQ(f.run(engine.start(AsyncStream<AudioChunk>::make().stream)),
                  tl::unexpected(SpeechEngineError::notPrepared()));
    }
}

// The clean-up trusts the transcript's question marks only where the
// recogniser behind the engine writes marks at all.
TEST(AppleTranscriberEngine, SaysItPunctuatesOnlyWhenItsRecogniserDoes) {
    EngineFixture plain;
    EXPECT_FALSE(plain.dictation->capabilities().emitsPunctuation);
    EXPECT_FALSE(plain.speech->capabilities().emitsPunctuation);
    // A plain Fixture lets the setting be in place before the engine is made; EngineFixture would
    // already have built its engines.
    Fixture marked;
    marked.system->setWritesPunctuation(true);
    auto dictation =
        DictationTranscriberEngine::make({marked.scheduler.makeStrand(), marked.scheduler.blocking(), marked.system});
    EXPECT_TRUE(dictation->capabilities().emitsPunctuation);
    EXPECT_TRUE(dictation->capabilities().supportsContextualStrings);
}

TEST(AppleTranscriberEngine, CancelEndsTheSessionAndItsStream) {
    EngineFixture f;
    f.system->setScript(helloWorld());
    ASSERT_TRUE(f.run(f.speech->prepare("en_US")).has_value());
    auto audio = AsyncStream<AudioChunk>::make();
    auto segments = f.run(f.speech->start(audio.stream));
    ASSERT_TRUE(segments.has_value());
    audio.continuation.yield(chunk(1600));
    // Lets the first chunk reach the recogniser, so that "hel" is in the stream before the cancel.
    // Without this run the cancel could come first and the stream would be empty.
    f.scheduler.runUntilIdle();
    f.run(f.speech->cancel());
    auto seen = f.drain(std::move(*segments));
    EXPECT_EQ(textsAndFinality(seen), (std::vector<std::pair<std::string, bool>>{{"hel", false}}));
    EXPECT_EQ(f.system->record().endCalls, 0);
    EXPECT_EQ(f.run(f.speech->finish()), tl::unexpected(SpeechEngineError::notPrepared()));
    audio.continuation.finish();
    f.scheduler.runUntilIdle();
}

TEST(AppleTranscriberEngine, PrepareMapsFailuresToEngineErrors) {
    struct Case {
        const char* name;
        std::string locale;
        std::optional<std::string> unavailable;
        std::optional<AnyError> loadError;
        SpeechEngineError expected;
    };
    // A missing model and a load error with code 1 both map to modelWouldNotLoad. Code 4 has no
    // mapping of its own, so its domain and code are joined into the failure's text.
    const std::vector<Case> cases{
        {"unsupported locale", "de_DE", std::nullopt, std::nullopt, SpeechEngineError::localeNotSupported()},
        {"model missing", "en_US", "no model folder", std::nullopt,
         SpeechEngineError::failed(std::string(SpeechEngineFailureCode::modelWouldNotLoad))},
        {"model will not load", "en_US", std::nullopt, AnyError::foreign("quillotte.Recognizer", 1, "bad"),
         SpeechEngineError::failed(std::string(SpeechEngineFailureCode::modelWouldNotLoad))},
        {"other failure", "en_US", std::nullopt, AnyError::foreign("quillotte.Recognizer", 4, "odd"),
         SpeechEngineError::failed("quillotte.Recognizer.4")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineFixture f;
        f.system->setUnavailabilityReason(c.unavailable);
        f.system->setLoadError(c.loadError);
        EXPECT_EQ(f.run(f.dictation->prepare(c.locale)), tl::unexpected(c.expected));
        // A failed prepare leaves nothing half made: no format to report and no session to finish.
        EXPECT_EQ(f.run(f.dictation->preferredFormat()), std::nullopt);
        EXPECT_EQ(f.run(f.dictation->finish()), tl::unexpected(SpeechEngineError::notPrepared()));
    }
}

TEST(AppleTranscriberEngine, AvailabilityFollowsTheInstalledLocales) {
    struct Case {
        const char* name;
        std::string locale;
        std::optional<std::string> unavailable;
        Strings installed;
        SpeechEngineAvailability expected;
    };
    // The cases also fix which answer wins: an unsupported locale is reported as such although
    // another locale is installed, and a model that cannot be used is reported with its reason
    // although its locale is installed.
    const std::vector<Case> cases{
        {"installed", "en_US", std::nullopt, {"en_US"}, SpeechEngineAvailability::available()},
        {"not installed", "en_US", std::nullopt, {}, SpeechEngineAvailability::modelNotDownloaded()},
        {"unsupported", "de_DE", std::nullopt, {"en_US"}, SpeechEngineAvailability::localeNotSupported()},
        {"broken model", "en_US", "damaged", {"en_US"}, SpeechEngineAvailability::unavailable("damaged")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineFixture f;
        f.system->setUnavailabilityReason(c.unavailable);
        f.system->setInstalled(c.installed);
        SpeechEngineConfiguration configuration;
        configuration.locale = c.locale;
        // availability() takes no locale, so the one to ask about must be configured first.
        f.run(f.speech->configure(configuration));
        EXPECT_EQ(f.run(f.speech->availability()), c.expected);
    }
}

// Each prepare tells the recogniser the microphone chosen at that moment,
// so that what it learns of one is never used for another.
TEST(AppleTranscriberEngine, EachPrepareNamesTheMicrophoneChosenThen) {
    Fixture f;
    // The engine's callback holds a copy of this pointer, so changing the string behind it changes
    // what the next prepare is told, as when another microphone is picked between two dictations.
    auto chosen = std::make_shared<std::string>("alsa_input.usb-mic");
    auto engine = DictationTranscriberEngine::make(
        {f.scheduler.makeStrand(), f.scheduler.blocking(), f.system, [chosen] { return *chosen; }});
    ASSERT_TRUE(f.run(engine->prepare("en_US")).has_value());
    *chosen = "";
    ASSERT_TRUE(f.run(engine->prepare("en_US")).has_value());
    const auto record = f.system->record();
    ASSERT_EQ(record.setups.size(), 2u);
    EXPECT_EQ(record.setups[0].microphone, "alsa_input.usb-mic");
    EXPECT_EQ(record.setups[1].microphone, "");
}

TEST(AppleTranscriberEngine, OnlyTheDictationEngineHandsOnTheConfiguration) {
    SpeechEngineConfiguration configuration;
    configuration.locale = "en_US";
    // The phrases are grouped under keys and listed here with "b" first. The recogniser gets one
    // flat list in key order, so "Quillotte" from "a" comes before "Zop" from "b".
    configuration.contextualStrings = {{"b", {"Zop"}}, {"a", {"Quillotte"}}};
    configuration.atypicalSpeech = true;
    configuration.customLanguageModel = CustomLanguageModel{"/tmp/custom.lm", std::nullopt, 0.5};

    EngineFixture f;
    f.run(f.dictation->configure(configuration));
    ASSERT_TRUE(f.run(f.dictation->prepare("en_US")).has_value());
    f.run(f.speech->configure(configuration));
    ASSERT_TRUE(f.run(f.speech->prepare("en_US")).has_value());

    const auto record = f.system->record();
    ASSERT_EQ(record.setups.size(), 2u);
    EXPECT_EQ(record.setups[0].customLanguage,
              (platform::CustomLanguageModelFiles{"/tmp/custom.lm", std::nullopt, 0.5}));
    EXPECT_EQ(record.setups[1].customLanguage, std::nullopt);
    // There is a single list after two prepares: the speech engine sent no phrases, not even an
    // empty list.
    EXPECT_EQ(record.contextualStrings, (std::vector<Strings>{{"Quillotte", "Zop"}}));
    EXPECT_EQ(f.run(f.dictation->sessionDescriptor()).appliedOptions,
              (Strings{"preset:longDictation", "punctuation", "volatileResults", "audioTimeRange", "atypicalSpeech",
                       "customizedLanguage", "contextualStrings:2"}));
    EXPECT_EQ(f.run(f.speech->sessionDescriptor()).appliedOptions, (Strings{"volatileResults", "audioTimeRange"}));
    EXPECT_EQ(f.logs->messages("SpeechTranscriber").size(), 4u); // three ignored options, then prepared
}

TEST(AppleTranscriptionRunner, AnEmptyChunkIsDroppedWithTheErrorLine) {
    for (double rate : {16000.0, 48000.0}) {
        SCOPED_TRACE(rate);
        Fixture f;
        auto runner = f.runner();
        ASSERT_TRUE(f.run(runner->prepare({})).has_value());
        auto stream = f.run(runner->start());
        // The empty chunk is dropped before the recogniser, but the session goes on: the good
        // chunk after it is the one process call counted below.
        f.run(runner->feed(AudioChunk{{}, rate, {}}));
        f.run(runner->feed(chunk(1600)));
        ASSERT_TRUE(f.run(runner->finish()).has_value());
        const Strings lines = f.logs->messages("SpeechTranscriber");
        ASSERT_FALSE(lines.empty());
        // The f format prints six decimals, so the first rate reads "16000.000000 Hz".
        EXPECT_EQ(lines.front(), fmt::format("a chunk of 0 samples at {:f} Hz could not be converted", rate));
        EXPECT_EQ(f.system->record().processCalls, 1);
        f.drain(std::move(*stream));
    }
}

// At start-up the engine's warm-up and the first dictation each prepare it.
// When the warm-up's recogniser is the slower to load, the dictation is
// already running on its own when the warm-up's prepare ends: the session
// must still finish on the recogniser it was fed, not come out empty.
TEST(AppleTranscriberEngine, APrepareOvertakenByALaterOneLeavesTheRunningSessionItsRecogniser) {
    Fixture f;
    // The hook below blocks the loading thread until the test releases it, so the loads run on a
    // real pool; on the test's own thread that wait would never end.
    BlockingPool loads("test-loads");
    auto engine = DictationTranscriberEngine::make({f.scheduler.makeStrand(), loads, f.system});
    f.system->setScript(helloWorld());
    std::mutex mutex;
    std::condition_variable changed;
    int loadsStarted = 0;
    bool releaseFirst = false;
    // Loads are numbered under the lock. The first waits for releaseFirst and later ones pass
    // straight through, which makes the warm-up the slow one on every run.
    f.system->setBeforeLoad([&] {
        std::unique_lock lock(mutex);
        const int mine = ++loadsStarted;
        changed.notify_all();
        if (mine == 1) changed.wait(lock, [&] { return releaseFirst; });
    });
    auto warmUp = spawn(f.scheduler.main(), engine->prepare("en_US"));
    // The warm-up has to be inside its load before the dictation is spawned; otherwise the
    // dictation could become load number one and be held back instead. Pool threads now take part,
    // so an idle scheduler does not mean that the work is done, and the test waits for a condition
    // with a limit of ten seconds.
    ASSERT_TRUE(f.scheduler.runUntil([&] { std::lock_guard lock(mutex); return loadsStarted == 1; },
                                     std::chrono::seconds(10)));
    auto dictation = spawn(f.scheduler.main(), engine->prepare("en_US"));
    ASSERT_TRUE(f.scheduler.runUntil([&] { return dictation.isFinished(); }, std::chrono::seconds(10)));
    ASSERT_TRUE(dictation.finishedValue()->has_value());

    auto audio = AsyncStream<AudioChunk>::make();
    auto started = spawn(f.scheduler.main(), engine->start(audio.stream));
    ASSERT_TRUE(f.scheduler.runUntil([&] { return started.isFinished(); }, std::chrono::seconds(10)));
    ASSERT_TRUE(started.finishedValue()->has_value());
    audio.continuation.yield(chunk(1600));
    audio.continuation.yield(chunk(1600));
    audio.continuation.finish();

    {
        std::lock_guard lock(mutex);
        // Set under the mutex the hook waits with, so the change cannot fall between the hook's
        // check and its sleep and be missed.
        releaseFirst = true;
    }
    changed.notify_all();
    ASSERT_TRUE(f.scheduler.runUntil([&] { return warmUp.isFinished(); }, std::chrono::seconds(10)));
    // The overtaken prepare still reports success; its late recogniser must only not replace the
    // one in use.
    EXPECT_TRUE(warmUp.finishedValue()->has_value());

    auto finished = spawn(f.scheduler.main(), engine->finish());
    ASSERT_TRUE(f.scheduler.runUntil([&] { return finished.isFinished(); }, std::chrono::seconds(10)));
    ASSERT_TRUE(finished.finishedValue()->has_value()) << "the session lost its recogniser";
    EXPECT_EQ(finished.finishedValue()->value().text, "hello world");
}
