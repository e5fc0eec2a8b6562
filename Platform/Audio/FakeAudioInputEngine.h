#pragma once

#include "Platform/Audio/AudioInputEngine.h"

#include <map>
#include <mutex>
#include <vector>

namespace quillotte::platform {

// An input engine for tests: the outside world is a format, a pinned device
// and audio fed by the test. feed() re-blocks interleaved frames into tap
// buffers the way the real backend does and calls the tap on the caller's
// thread, only while running.
class FakeAudioInputEngine final : public AudioInputEngine {
public:
    void pinDevice(std::optional<std::string> uid) override;
    AudioFormat inputFormat() override;
    bool isVoiceProcessingEnabled() const override;
    tl::expected<void, AudioInputFailure> setVoiceProcessingEnabled(bool enabled) override;
    tl::expected<void, AudioInputFailure> installTap(std::uint32_t bufferSize, AudioFormat format,
                                                     TapHandler handler) override;
    void removeTap() override;
    tl::expected<void, AudioInputFailure> start() override;
    void stop() override;
    bool isRunning() const override;
    void setChangeHandler(ChangeHandler handler) override;

    // Knobs.
    void setFormat(AudioFormat format);
    // The format while pinned to `uid`, in place of the one of setFormat.
    void setFormatForDevice(const std::string& uid, AudioFormat format);
    void failStarts(std::optional<AudioInputFailure> failure);
    void setVoiceProcessingAvailable(bool available);
    // Interleaved frames of the tap's format.
    void feed(const std::vector<float>& interleaved, std::optional<MonotonicTime> hostTime = std::nullopt);
    // The input stops by itself (the device went away).
    void loseDevice(const std::string& reason);

    // Observations.
    std::optional<std::string> pinnedDevice() const;
    bool hasTap() const;
    int startCount() const;
    int stopCount() const;

private:
    mutable std::mutex mutex_;
    AudioFormat format_ = AudioFormat{AudioFormat::CommonFormat::float32, 48000, 2, true};
    std::optional<std::string> pinned_;
    std::map<std::string, AudioFormat> deviceFormats_;
    bool voiceProcessing_ = false;
    bool voiceProcessingAvailable_ = true;
    std::optional<AudioInputFailure> startFailure_;
    std::uint32_t bufferSize_ = 0;
    AudioFormat tapFormat_;
    TapHandler tap_;
    ChangeHandler onChange_;
    std::vector<float> pending_;
    bool running_ = false;
    int starts_ = 0;
    int stops_ = 0;
};

} // namespace quillotte::platform
