/*
 * Measures a take's chunks on their way to a speech engine, a sink or a further stream. There are
 * two passes of the same shape: tee runs detached and reports through a callback, while
 * transcribeTakeAudio runs in the caller's task with transcribeTakeStream beside it. In both, a
 * chunk is counted, written and measured before it is moved on, and the outgoing stream is
 * finished before the sink.
 */
#include "DictationSpeech/Teach/TeachTakeAudio.h"

#include "DictationCore/Concurrency/DefaultPool.h"
#include "DictationCore/Concurrency/Spawn.h"

#include <cmath>

namespace quillotte {

double takeChunkPeak(const AudioChunk& chunk) {
    double peak = 0;
    for (const float sample : chunk.samples) {
        const double magnitude = std::fabs(static_cast<double>(sample));
        // A comparison with NaN is false, so such a sample leaves the peak alone: -0.5, 0.25 and
        // NaN give 0.5.
        if (magnitude > peak) peak = magnitude;
    }
    return peak;
}

Task<std::string> transcribeTakeStream(std::shared_ptr<SpeechEngine> engine, AsyncStream<AudioChunk> audio) {
    auto updates = co_await engine->relayStream(std::move(audio));
    if (!updates) co_return std::string();
    // The text comes from finish, which is called only after the updates have ended.
    while (true) {
        std::optional<TranscriptUpdate> update = co_await updates->next();
        if (!update) break;
    }
    auto result = co_await engine->finish();
    if (!result) co_return std::string();
    co_return result->text;
}

namespace {

Task<void> tee(AsyncStream<AudioChunk> input, AsyncStream<AudioChunk>::Continuation output,
               std::shared_ptr<TeachAudioSink> sink, std::function<void(TeachTeeSummary)> completed) {
    TeachTeeSummary summary;
    while (true) {
        std::optional<AudioChunk> chunk = co_await input.next();
        if (!chunk) break;
        summary.frames += static_cast<std::int64_t>(chunk->samples.size());
        // The flag is tested first, so after one failed write the sink gets no more chunks, while
        // the stream still does.
        if (summary.fileWasWritten && sink && !sink->write(*chunk)) summary.fileWasWritten = false;
        const double peak = takeChunkPeak(*chunk);
        if (summary.peak <= peak) summary.peak = peak;
        output.yield(std::move(*chunk));
    }
    output.finish();
    if (sink) sink->finish();
    if (completed) completed(summary);
}

} // namespace

AsyncStream<AudioChunk> teeTakeAudio(AsyncStream<AudioChunk> input, std::shared_ptr<TeachAudioSink> sink,
                                     std::function<void(TeachTeeSummary)> completed) {
    auto out = AsyncStream<AudioChunk>::make(StreamBuffering::unbounded());
    spawnDetached(defaultPool(), tee(std::move(input), out.continuation, std::move(sink), std::move(completed)));
    return std::move(out.stream);
}

Task<TeachTranscription> transcribeTakeAudio(AsyncStream<AudioChunk> input, std::shared_ptr<SpeechEngine> engine,
                                             std::shared_ptr<TeachAudioSink> sink) {
    auto feed = AsyncStream<AudioChunk>::make(StreamBuffering::unbounded());
    // Spawned before the loop, so the engine can work while chunks are still arriving.
    TaskHandle<std::string> transcription = spawn(defaultPool(), transcribeTakeStream(engine, std::move(feed.stream)));
    TeachTranscription out;
    while (true) {
        std::optional<AudioChunk> chunk = co_await input.next();
        if (!chunk) break;
        out.frames += static_cast<std::int64_t>(chunk->samples.size());
        if (sink) (void)sink->write(*chunk);
        const double peak = takeChunkPeak(*chunk);
        if (out.peak <= peak) out.peak = peak;
        feed.continuation.yield(std::move(*chunk));
    }
    // This ends the transcription's input. Awaiting its text before this point would wait on a
    // stream that is still open.
    feed.continuation.finish();
    if (sink) sink->finish();
    std::string text = co_await transcription.value();
    out.text = std::move(text);
    co_return out;
}

} // namespace quillotte
