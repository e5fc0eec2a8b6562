#pragma once

#include "DictationSpeech/Capture/AudioCaptureEngine.h"
#include "ZudavavozIze/Session/AudioCapturing.h"

#include <memory>

namespace quillotte {

// The session's microphone over the capture engine: each operation is one
// operation of the engine (an actor; the awaits come back to the caller).
// Engine errors become AudioCaptureFailure: permissionDenied stays itself,
// every other error is `unavailable` with the error's text.
class AudioCaptureAdapter final : public AudioCapturing {
public:
    explicit AudioCaptureAdapter(std::shared_ptr<AudioCaptureEngine> engine) : engine_(std::move(engine)) {}

    Task<tl::expected<void, AudioCaptureFailure>> prepare(std::optional<AudioFormat> format) override;
    Task<void> warmUp() override;
    Task<void> keyUpWithoutSession() override;
    Task<tl::expected<CapturedSession, AudioCaptureFailure>> startSession() override;
    Task<void> markKeyUp() override;
    Task<void> stopSession() override;
    Task<void> discardSession() override;
    Task<float> sessionPeak() override;
    Task<std::int64_t> sessionChunkCount() override;
    Task<AudioCaptureOptions> options() override;
    Task<void> updateOptions(AudioCaptureOptions options) override;
    Task<void> setInputDevice(std::optional<std::string> uid) override;

    static AudioCaptureFailure failureOf(const AudioCaptureError& error);
    static AudioCaptureOptions sessionOptions(const AudioCaptureEngine::Options& options);
    static AudioCaptureEngine::Options engineOptions(const AudioCaptureOptions& options);

    const std::shared_ptr<AudioCaptureEngine>& engine() const { return engine_; }

private:
    std::shared_ptr<AudioCaptureEngine> engine_;
};

} // namespace quillotte
