#pragma once

#include "DictationCore/Concurrency/MonotonicTime.h"
#include "Platform/Audio/AudioFormat.h"
#include "Platform/Audio/AudioPcmBuffer.h"

#include <tl/expected.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace quillotte::platform {

// Why an input engine step failed: a numeric code (the library's) and its text.
struct AudioInputFailure {
    long code = 0;
    std::string description;
    friend bool operator==(const AudioInputFailure&, const AudioInputFailure&) = default;
};

// The microphone side of an audio engine: one input device, its format, one
// tap that receives the audio in fixed-size buffers, and start and stop.
// Touch it from one executor at a time; the tap handler and the change
// handler run on the backend's own audio thread.
class AudioInputEngine {
public:
    // A buffer of `bufferSize` frames (the last one before a stop may be
    // shorter) and its host time: the uptime-clock instant of its first frame,
    // when the backend knows it.
    using TapHandler = std::function<void(const AudioPcmBuffer&, std::optional<MonotonicTime> hostTime)>;
    using ChangeHandler = std::function<void(const std::string& reason)>;

    virtual ~AudioInputEngine() = default;

    // Chooses the input device by uid; none follows the default input.
    virtual void pinDevice(std::optional<std::string> uid) = 0;
    // The chosen input's format as it delivers it; unusable (rate 0, no
    // channels) when there is no input or it cannot be read.
    virtual AudioFormat inputFormat() = 0;

    virtual bool isVoiceProcessingEnabled() const = 0;
    [[nodiscard]] virtual tl::expected<void, AudioInputFailure> setVoiceProcessingEnabled(bool enabled) = 0;

    [[nodiscard]] virtual tl::expected<void, AudioInputFailure> installTap(std::uint32_t bufferSize, AudioFormat format,
                                                                          TapHandler handler) = 0;
    virtual void removeTap() = 0;

    [[nodiscard]] virtual tl::expected<void, AudioInputFailure> start() = 0;
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;

    // Called when the running input stops by itself (the device went away,
    // the server restarted) or changes its format.
    virtual void setChangeHandler(ChangeHandler handler) = 0;
};

} // namespace quillotte::platform
