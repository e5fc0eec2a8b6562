/*
 * Checks how relayStream turns an engine's transcript segments into updates, and how finishing,
 * dropping or cancelling passes from one stream to the other. A scripted engine lets a test send
 * segments by hand, and the tests move the tasks forward with runUntilIdle on a manual scheduler.
 * The usual order is to start the relay, send, run until idle and then inspect. The engine records
 * how its segment stream ended, which shows whether the relay finished or gave up.
 */
#include "DictationCore/Concurrency/Spawn.h"
#include "DictationCore/Speech/ConfigurableSpeechEngine.h"
#include "DictationCore/Speech/PreviewingSpeechEngine.h"
#include "TestSupport/Concurrency/ManualScheduler.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace quillotte {
namespace {

using Updates = std::vector<TranscriptUpdate>;
using UpdateStream = AsyncStream<TranscriptUpdate>;
using RelayResult = tl::expected<UpdateStream, SpeechEngineError>;

// A configurable, previewing engine whose segments the test produces by hand.
class ScriptedEngine final : public ConfigurableSpeechEngine, public PreviewingSpeechEngine {
public:
    std::optional<SpeechEngineError> startError;
    // Filled by start. send uses it without a test, so a relay must have been started successfully
    // first.
    std::optional<AsyncStream<TranscriptSegment>::Continuation> segments;
    // Gets an entry whenever a segment stream ends, so an empty list means that none has ended
    // yet.
    std::vector<StreamTermination> segmentTerminations;
    int startCount = 0;

    std::string identifier() const override { return "test.scripted"; }
    Task<SpeechEngineAvailability> availability() override { co_return SpeechEngineAvailability::available(); }
    Task<tl::expected<void, SpeechEngineError>> prepare(std::string) override {
        co_return tl::expected<void, SpeechEngineError>{};
    }
    Task<tl::expected<TranscriptResult, SpeechEngineError>> finish() override { co_return TranscriptResult{}; }
    Task<void> cancel() override { co_return; }

    SpeechEngineCapabilities capabilities() const override { return {true, false, false, true, true}; }
    Task<void> configure(SpeechEngineConfiguration) override { co_return; }
    Task<SpeechEngineSessionDescriptor> sessionDescriptor() override { co_return SpeechEngineSessionDescriptor{}; }
    Task<tl::expected<AsyncStream<TranscriptSegment>, SpeechEngineError>> start(AsyncStream<AudioChunk>) override {
        ++startCount;
        // Comes before the stream is made, so a failed start is counted but leaves segments as it
        // was.
        if (startError) co_return tl::unexpected(*startError);
        auto made = AsyncStream<TranscriptSegment>::make();
        // The handler keeps a bare this, so the engine must still be alive when the stream ends.
        made.continuation.onTermination([this](StreamTermination t) { segmentTerminations.push_back(t); });
        segments = made.continuation;
        co_return std::move(made.stream);
    }

    Task<void> setShowsWordsWhileSpeaking(bool) override { co_return; }

    // The result tells the test whether the segment was queued or the stream had already ended.
    YieldResult send(std::string text, bool isFinal) { return segments->yield({std::move(text), isFinal, std::nullopt}); }
};

// The engine is taken by value so that the coroutine's frame shares ownership of it while
// relayStream is awaited.
Task<RelayResult> relay(std::shared_ptr<SpeechEngine> engine) {
    auto audio = AsyncStream<AudioChunk>::make();
    RelayResult result = co_await engine->relayStream(std::move(audio.stream));
    co_return result;
}

// Reads until next gives nothing, which happens when the stream ends and also when this task is
// cancelled. In both cases the updates seen so far are returned.
Task<Updates> collect(UpdateStream stream) {
    Updates seen;
    while (true) {
        std::optional<TranscriptUpdate> update = co_await stream.next();
        if (!update) break;
        seen.push_back(*update);
    }
    co_return seen;
}

class RelayStream : public ::testing::Test {
protected:
    // Lets every task a test left waiting run to its end.
    ~RelayStream() override {
        // Has to come before the run: tasks still waiting for segments can end once the sending
        // side is gone, and they do so while the members are still alive.
        engine->segments.reset();
        scheduler.runUntilIdle();
    }

    // Starts a relay and runs it until relayStream has returned.
    UpdateStream startRelay() {
        auto handle = spawn(scheduler.main(), relay(engine));
        scheduler.runUntilIdle();
        // No segment has been sent at this point, so a relayStream that waited for one would still
        // be unfinished.
        EXPECT_TRUE(handle.isFinished());
        auto result = handle.finishedValue();
        EXPECT_TRUE(result && result->has_value());
        // Two layers are removed: the optional saying that the task has finished, then the
        // expected holding the stream.
        return std::move(**result);
    }

    ManualScheduler scheduler;
    std::shared_ptr<ScriptedEngine> engine = std::make_shared<ScriptedEngine>();
};

TEST_F(RelayStream, ReturnsBeforeAnySegment) {
    // The stream has to be kept although it is not read, because dropping it would cancel the
    // segments.
    UpdateStream updates = startRelay();
    EXPECT_EQ(engine->startCount, 1);
    EXPECT_TRUE(engine->segmentTerminations.empty()) << "the transcription is still running";
}

TEST_F(RelayStream, ForwardsEverySegmentInOrderAndEndsWithThem) {
    UpdateStream updates = startRelay();
    EXPECT_EQ(engine->send("hel", false), YieldResult::enqueued);
    EXPECT_EQ(engine->send("hello", true), YieldResult::enqueued);
    for (int i = 0; i < 500; ++i) engine->send("more", false);
    scheduler.runUntilIdle(); // relayed before anyone reads: nothing is dropped

    auto consumer = spawn(scheduler.pool(), collect(std::move(updates)));
    scheduler.runUntilIdle();
    EXPECT_FALSE(consumer.isFinished()) << "the updates end only when the segments end";

    // Sent and finished without a run in between: a segment already queued must still arrive
    // before the end.
    engine->send("hello there", true);
    engine->segments->finish();
    scheduler.runUntilIdle();
    ASSERT_TRUE(consumer.isFinished());
    const Updates seen = *consumer.finishedValue();
    // Two segments at the start, 500 in the loop and one at the end make 503.
    ASSERT_EQ(seen.size(), 503u);
    // The flag is the opposite of isFinal: "hel" was sent as not final and arrives with true.
    EXPECT_EQ(seen[0], (TranscriptUpdate{"hel", true}));
    EXPECT_EQ(seen[1], (TranscriptUpdate{"hello", false}));
    EXPECT_EQ(seen[2], (TranscriptUpdate{"more", true}));
    EXPECT_EQ(seen.back(), (TranscriptUpdate{"hello there", false}));
    EXPECT_EQ(engine->segmentTerminations, std::vector<StreamTermination>{StreamTermination::finished});
}

TEST_F(RelayStream, DroppingTheUpdatesStopsReadingTheSegments) {
    // Held in an optional so that the test can destroy the stream at a chosen moment.
    std::optional<UpdateStream> updates = startRelay();
    engine->send("one", false);
    scheduler.runUntilIdle();

    updates.reset();
    scheduler.runUntilIdle();
    // The ending travels back to the engine as cancelled, not finished, since the engine had not
    // ended the segments itself.
    EXPECT_EQ(engine->segmentTerminations, std::vector<StreamTermination>{StreamTermination::cancelled});
    EXPECT_EQ(engine->send("two", false), YieldResult::terminated);
    // Checked after the second send, so it also shows that sending to an ended stream leaves no
    // work queued.
    EXPECT_EQ(scheduler.pendingJobCount(), 0u);
}

TEST_F(RelayStream, CancellingTheConsumerStopsReadingTheSegments) {
    // The consumer's task owns the updates here, so cancelling the task is the only thing that
    // ends them.
    auto consumer = spawn(scheduler.pool(), collect(startRelay()));
    engine->send("one", false);
    scheduler.runUntilIdle();
    ASSERT_FALSE(consumer.isFinished());

    consumer.cancel();
    scheduler.runUntilIdle();
    ASSERT_TRUE(consumer.isFinished());
    // Cancelling does not lose what was already read: the task completes and returns its one
    // update.
    EXPECT_EQ(*consumer.finishedValue(), (Updates{{"one", true}}));
    EXPECT_EQ(engine->segmentTerminations, std::vector<StreamTermination>{StreamTermination::cancelled});
    EXPECT_EQ(engine->send("two", false), YieldResult::terminated);
}

TEST_F(RelayStream, StartFailurePassesUnchanged) {
    for (const SpeechEngineError& error :
         {SpeechEngineError::notPrepared(), SpeechEngineError::failed("quillotte.SampleError.3"),
          SpeechEngineError::cancelled()}) {
        SCOPED_TRACE(caseName(error));
        // The same engine serves all three rounds, so each one has to replace the error of the
        // round before.
        engine->startError = error;
        auto handle = spawn(scheduler.main(), relay(engine));
        scheduler.runUntilIdle();
        ASSERT_TRUE(handle.isFinished());
        const auto result = *handle.finishedValue();
        ASSERT_FALSE(result.has_value());
        EXPECT_EQ(result.error(), error);
    }
}

// An engine's extra abilities are found by casting. The last cast goes sideways from one
// refinement to the other, which works because both are bases of the same object.
TEST(SpeechEngineRefinements, FoundByDynamicCast) {
    std::shared_ptr<SpeechEngine> engine = std::make_shared<ScriptedEngine>();
    const auto configurable = std::dynamic_pointer_cast<ConfigurableSpeechEngine>(engine);
    ASSERT_NE(configurable, nullptr);
    EXPECT_EQ(configurable->capabilities(), (SpeechEngineCapabilities{true, false, false, true, true}));
    EXPECT_NE(std::dynamic_pointer_cast<PreviewingSpeechEngine>(engine), nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<PreviewingSpeechEngine>(configurable)->identifier(), "test.scripted");
}

} // namespace
} // namespace quillotte
