/*
 * Turns a stream of segments into a stream of updates by running a relay task on the default pool.
 * A record shared between the update stream's termination handler and the function that spawns the
 * task lets the end of the update stream cancel that task.
 */
#include "DictationCore/Speech/ConfigurableSpeechEngine.h"

#include "DictationCore/Concurrency/DefaultPool.h"
#include "DictationCore/Concurrency/Spawn.h"

#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace quillotte {

namespace {

// Cancels the relay task once the update stream is terminated, whether that
// happens before or after the task's handle exists.
struct RelayCancellation {
    std::mutex mutex;
    std::optional<TaskHandle<void>> task;
    bool terminated = false;

    void terminate() {
        std::lock_guard lock(mutex);
        terminated = true;
        if (task) task->cancel();
    }
    void attach(TaskHandle<void> handle) {
        std::lock_guard lock(mutex);
        // Covers a stream that ended before the handle arrived: terminate found no task to cancel
        // then, so the cancel happens here. The lock keeps the two from missing each other.
        if (terminated) handle.cancel();
        task.emplace(std::move(handle));
    }
};

Task<void> relaySegments(AsyncStream<TranscriptSegment> segments, AsyncStream<TranscriptUpdate>::Continuation updates) {
    while (true) {
        std::optional<TranscriptSegment> segment = co_await segments.next();
        if (!segment) break;
        updates.yield(segment->update());
    }
    updates.finish();
}

} // namespace

AsyncStream<TranscriptUpdate> relayTranscriptUpdates(AsyncStream<TranscriptSegment> segments) {
    auto made = AsyncStream<TranscriptUpdate>::make(StreamBuffering::unbounded());
    auto cancellation = std::make_shared<RelayCancellation>();
    // Set before the next line moves the continuation into the relay; the handler's shared pointer
    // keeps the record alive after this function returns.
    made.continuation.onTermination([cancellation](StreamTermination) { cancellation->terminate(); });
    cancellation->attach(spawn(defaultPool(), relaySegments(std::move(segments), std::move(made.continuation))));
    return std::move(made.stream);
}

Task<tl::expected<AsyncStream<TranscriptUpdate>, SpeechEngineError>> ConfigurableSpeechEngine::relayStream(
    AsyncStream<AudioChunk> audio) {
    tl::expected<AsyncStream<TranscriptSegment>, SpeechEngineError> segments = co_await start(std::move(audio));
    if (!segments) co_return tl::unexpected(std::move(segments.error()));
    co_return relayTranscriptUpdates(std::move(*segments));
}

} // namespace quillotte
