#pragma once

#include "DictationCore/Audio/AudioFormat.h"
#include "DictationCore/Concurrency/Task.h"
#include "ZudavavozIze/Session/AudioCaptureFailure.h"
#include "ZudavavozIze/Session/AudioCaptureOptions.h"
#include "ZudavavozIze/Session/CapturedSession.h"

#include <tl/expected.hpp>

#include <optional>
#include <string>

namespace quillotte {

// The microphone as the session drives it. The capture engine is an actor;
// every operation is awaited and comes back to the caller's executor.
class AudioCapturing {
public:
    virtual ~AudioCapturing() = default;
    // Builds the audio graph that delivers `format` (none: the device's own).
    [[nodiscard]] virtual Task<tl::expected<void, AudioCaptureFailure>> prepare(std::optional<AudioFormat> format) = 0;
    // Keeps the microphone's ring running so that pre-roll is there at the start.
    virtual Task<void> warmUp() = 0;
    // The trigger came up before a capture started.
    virtual Task<void> keyUpWithoutSession() = 0;
    [[nodiscard]] virtual Task<tl::expected<CapturedSession, AudioCaptureFailure>> startSession() = 0;
    virtual Task<void> markKeyUp() = 0;
    virtual Task<void> stopSession() = 0;
    // Stops the capture and drops what it buffered.
    virtual Task<void> discardSession() = 0;
    // The peak level of the current or last capture.
    virtual Task<float> sessionPeak() = 0;
    // The chunks the microphone delivered to the current or last capture,
    // its pre-roll included: 0 when the device sent nothing at all.
    virtual Task<std::int64_t> sessionChunkCount() = 0;
    virtual Task<AudioCaptureOptions> options() = 0;
    virtual Task<void> updateOptions(AudioCaptureOptions options) = 0;
    // Changes the options only when the identifier differs (none: the default input).
    virtual Task<void> setInputDevice(std::optional<std::string> uid) = 0;
};

} // namespace quillotte
