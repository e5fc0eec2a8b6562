/*
 * Answers the speech engine calls with fixed results, so callers meet the ordinary errors of an
 * engine without a model and need no special case. The coroutines finish without awaiting
 * anything, and the audio given to relayStream is dropped unread.
 */
#include "ZudavavozIze/App/AbsentWhisperEngine.h"

namespace quillotte {

Task<SpeechEngineAvailability> AbsentWhisperEngine::availability() {
    co_return SpeechEngineAvailability::modelNotDownloaded();
}

Task<tl::expected<void, SpeechEngineError>> AbsentWhisperEngine::prepare(std::string) {
    log_.error("prepare: no model folder");
    co_return tl::unexpected(SpeechEngineError::modelUnavailable());
}

Task<tl::expected<AsyncStream<TranscriptUpdate>, SpeechEngineError>> AbsentWhisperEngine::relayStream(
    AsyncStream<AudioChunk>) {
    co_return tl::unexpected(SpeechEngineError::modelUnavailable());
}

Task<tl::expected<TranscriptResult, SpeechEngineError>> AbsentWhisperEngine::finish() {
    log_.error("finalise called with no transcription in flight");
    co_return tl::unexpected(SpeechEngineError::notPrepared());
}

Task<void> AbsentWhisperEngine::cancel() { co_return; }

} // namespace quillotte
