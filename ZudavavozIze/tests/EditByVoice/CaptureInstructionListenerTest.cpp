#include "ZudavavozIze/EditByVoice/CaptureInstructionListener.h"

#include "ZudavavozIze/tests/support/RunTask.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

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
    parts.continuation.yield(AudioChunk{std::vector<float>(1600, 0.5f), 16000, MonotonicTime{1'000'000'000}});
    parts.continuation.yield(AudioChunk{std::vector<float>(4800, 0.5f), 48000, MonotonicTime{1'100'000'000}});
    parts.continuation.finish();
    const std::vector<AudioChunk> chunks = testing::runToEnd(
        scheduler, collect(CaptureInstructionListener::relayAudio(parts.stream, scheduler.pool())));
    ASSERT_EQ(chunks.size(), 4u);
    EXPECT_EQ(chunks[0].samples, std::vector<float>(6400, 0.0f));
    EXPECT_EQ(chunks[0].sampleRate, 16000);
    EXPECT_EQ(chunks[0].capturedAt.nanoseconds, 600'000'000);
    EXPECT_EQ(chunks[1].samples.size(), 1600u);
    EXPECT_EQ(chunks[3].samples, std::vector<float>(24000, 0.0f));
    EXPECT_EQ(chunks[3].capturedAt.nanoseconds, 1'200'000'000);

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
