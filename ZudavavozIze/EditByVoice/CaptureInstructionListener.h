#pragma once

#include "DictationCore/Audio/AudioChunk.h"
#include "DictationCore/Concurrency/AsyncStream.h"
#include "DictationCore/Concurrency/ContinuousClock.h"
#include "DictationCore/Concurrency/Executor.h"
#include "DictationCore/Concurrency/TaskField.h"
#include "DictationCore/Speech/SpeechEngine.h"
#include "DictationSpeech/Capture/AudioCaptureEngine.h"
#include "Platform/Log/Logger.h"
#include "ZudavavozIze/EditByVoice/VoiceInstructionListening.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace quillotte {

// Records the instruction spoken while the edit chord is held, with a
// microphone capture and a speech engine of its own (never dictation's),
// always as US English without bias phrases or custom language model. The
// engine gets 0.4 s of silence before the speech and 0.5 s after it, and
// the capture runs on 0.25 s past the release.
//
// An actor on `executor`. `onLevel` is called from any thread.
class CaptureInstructionListener final : public VoiceInstructionListening,
                                         public std::enable_shared_from_this<CaptureInstructionListener> {
public:
    struct Dependencies {
        std::shared_ptr<AudioCaptureEngine> capture;
        std::shared_ptr<SpeechEngine> speech;
        Executor& executor;
        Executor& pool;
        ContinuousClock& clock;
        std::function<void(double)> onLevel;
    };

    static constexpr std::string_view locale = "en-US";

    // The capture options of the listener's own engine.
    static AudioCaptureEngine::Options captureOptions(std::optional<std::string> inputDeviceUID);

    explicit CaptureInstructionListener(Dependencies dependencies);

    Task<void> useInputDevice(std::optional<std::string> uid);
    Task<void> prepareInstruction() override;
    Task<tl::expected<void, AnyError>> beginListening() override;
    Task<tl::expected<std::string, AnyError>> finishListening() override;

    // The stream the speech engine reads: silence, the audio, silence.
    static AsyncStream<AudioChunk> relayAudio(AsyncStream<AudioChunk> audio, Executor& pool);

    bool isListeningForTesting() const { return isListening_; }

    // Called on the listener's executor each time a session's forwarding ends.
    std::function<void()> onListeningEnded = [] {};

private:
    void endListening();
    static Task<void> pumpLevels(AsyncStream<AudioLevel> levels, std::function<void(double)> onLevel);
    static Task<void> drain(AsyncStream<TranscriptUpdate> updates);
    static Task<void> feed(AsyncStream<AudioChunk> audio, AsyncStream<AudioChunk>::Continuation out);

    Dependencies d_;
    TaskField<void> pump_;
    TaskField<void> levelPump_;
    bool isPrepared_ = false;
    bool isListening_ = false;
    std::int64_t generation_ = 0;
    platform::Logger log_{"EditByVoice"};
};

} // namespace quillotte
