#pragma once

#include "Platform/Audio/AudioInputEngine.h"
#include "Platform/Audio/PulseAudioCaptureConnection.h"

#include <memory>

namespace quillotte::platform {

// The microphone through PulseAudio: a record stream on the pinned source
// (or the server's default source when none is pinned or the pinned one is
// gone), as 32-bit float interleaved at the source's own rate and channel
// count. libpulse hands over fragments of any size; they are re-blocked into
// buffers of exactly the tap's buffer size before the tap sees them, so a
// 4800-frame tap gets 4800-frame buffers whatever the server does.
//
// The tap and change handlers run on the connection's event thread. When the
// stream fails or ends by itself (the source was removed, the server went
// away) the engine reads as stopped and the change handler is told.
// Voice processing is the sound server's echo canceller: with it enabled
// the engine records from the source that module-echo-cancel made over the
// pinned (or default) source instead of that source itself, and enabling
// fails when the user's server has no such source. The app never loads
// modules into the user's server. Voice processing is chosen while stopped;
// it applies from the next start().
class PulseAudioCapture final : public AudioInputEngine {
public:
    [[nodiscard]] static tl::expected<std::unique_ptr<PulseAudioCapture>, AudioInputFailure> create(
        std::shared_ptr<PulseAudioCaptureConnection> connection);
    ~PulseAudioCapture() override;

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

private:
    struct Impl;
    explicit PulseAudioCapture(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> const d;
};

} // namespace quillotte::platform
