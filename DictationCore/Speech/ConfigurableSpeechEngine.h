#pragma once

#include "DictationCore/Speech/SpeechEngine.h"
#include "DictationCore/Speech/SpeechEngineCapabilities.h"
#include "DictationCore/Speech/SpeechEngineConfiguration.h"
#include "DictationCore/Speech/SpeechEngineSessionDescriptor.h"
#include "DictationCore/Speech/TranscriptSegment.h"

namespace quillotte {

// A speech engine that takes a configuration (language, bias phrases, hints,
// preset, custom language model) and transcribes a stream of audio chunks
// into a stream of segments. Every engine of the system is one. Its
// relayStream is the shared relay of relayTranscriptUpdates over start.
class ConfigurableSpeechEngine : public virtual SpeechEngine {
public:
    // Constant for the engine; read from any thread without waiting.
    virtual SpeechEngineCapabilities capabilities() const = 0;

    // Kept for the next transcription; never fails.
    virtual Task<void> configure(SpeechEngineConfiguration configuration) = 0;

    // What the current or last transcription actually ran with.
    virtual Task<SpeechEngineSessionDescriptor> sessionDescriptor() = 0;

    // Begins one transcription and returns as soon as it runs. The engine
    // reads chunks until the audio ends, sends segments as it recognises them
    // (volatile ones first where it supports them), and ends the segment
    // stream when the transcription is over.
    [[nodiscard]] virtual Task<tl::expected<AsyncStream<TranscriptSegment>, SpeechEngineError>> start(
        AsyncStream<AudioChunk> audio) = 0;

    // Calls start; a failure passes on unchanged. Otherwise returns at once
    // with the relay of the segments as updates.
    Task<tl::expected<AsyncStream<TranscriptUpdate>, SpeechEngineError>> relayStream(
        AsyncStream<AudioChunk> audio) override;
};

// The shared relay: a new, unbounded stream of each segment's update, in
// order, fed by one task on the default pool (it inherits the caller's
// priority). The update stream ends when the segments end; when its consumer
// stops listening, the task is cancelled, which stops reading the segments.
AsyncStream<TranscriptUpdate> relayTranscriptUpdates(AsyncStream<TranscriptSegment> segments);

} // namespace quillotte
