#pragma once

#include "DictationCore/Settings/EngineIdentifiers.h"
#include "DictationCore/Speech/SpeechEngine.h"
#include "Platform/Log/Logger.h"

namespace quillotte {

// What the Whisper choice gives in a build without the Whisper engine: an
// engine that reports its model as not downloaded, and whose prepare and
// start fail as the Whisper engine's do without a model folder. Stateless.
class AbsentWhisperEngine final : public SpeechEngine {
public:
    std::string identifier() const override { return std::string(whisperEngineIdentifier); }
    Task<SpeechEngineAvailability> availability() override;
    Task<tl::expected<void, SpeechEngineError>> prepare(std::string locale) override;
    Task<tl::expected<AsyncStream<TranscriptUpdate>, SpeechEngineError>> relayStream(AsyncStream<AudioChunk> audio) override;
    // notPrepared: nothing is transcribing.
    Task<tl::expected<TranscriptResult, SpeechEngineError>> finish() override;
    Task<void> cancel() override;

private:
    platform::Logger log_{"WhisperEngine"};
};

} // namespace quillotte
