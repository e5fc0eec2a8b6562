#pragma once

#include "DictationCore/Audio/AudioChunk.h"
#include "DictationCore/Concurrency/AsyncStream.h"
#include "DictationCore/Concurrency/Task.h"
#include "DictationCore/Speech/SpeechEngine.h"
#include "DictationSpeech/Teach/TeachAudioSink.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace quillotte {

// What passed through one take's audio.
struct TeachTeeSummary {
    std::int64_t frames = 0;
    double peak = 0;
    // No write to the sink failed (also true without a sink).
    bool fileWasWritten = true;

    friend bool operator==(const TeachTeeSummary&, const TeachTeeSummary&) = default;
};

// The largest absolute sample of the chunk, 0 for an empty one; a sample that
// is not a number never counts.
double takeChunkPeak(const AudioChunk& chunk);

// Transcribes the audio: the engine's final text, or "" when the engine
// cannot start or finish. Its updates are drained and dropped.
Task<std::string> transcribeTakeStream(std::shared_ptr<SpeechEngine> engine, AsyncStream<AudioChunk> audio);

// Passes the input on unchanged into the returned stream (unbounded),
// writing each chunk to the sink until a write fails; when the input ends,
// finishes the stream, finishes the sink and calls `completed` once. The
// pass runs in a task on the default pool.
AsyncStream<AudioChunk> teeTakeAudio(AsyncStream<AudioChunk> input, std::shared_ptr<TeachAudioSink> sink,
                                     std::function<void(TeachTeeSummary)> completed);

struct TeachTranscription {
    std::string text;
    std::int64_t frames = 0;
    double peak = 0;
};

// Feeds the input to the engine while writing it to the sink (write failures
// are ignored and writing goes on) and measuring it.
Task<TeachTranscription> transcribeTakeAudio(AsyncStream<AudioChunk> input, std::shared_ptr<SpeechEngine> engine,
                                             std::shared_ptr<TeachAudioSink> sink);

} // namespace quillotte
