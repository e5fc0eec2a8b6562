#pragma once

#include "Platform/Audio/AudioInputEngine.h"
#include "Platform/Audio/SndfileAudioFileReader.h"

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace quillotte::platform {

// A microphone that plays a recording: from the first start() the file's
// frames reach the tap in buffers of the tap's size, paced like a device at
// `speed` times real time (1: real time), each with its host time on the
// uptime clock; after the file, silence, as from a quiet room. A stop keeps
// the place, and the next start goes on from there. The format is the file's
// rate and channels as 32-bit float, interleaved. The tap and the end
// handler run on the engine's own playback thread.
class WavFileInputEngine final : public AudioInputEngine {
public:
    // Fails for a file that is not a PCM 16-bit or float 32-bit WAV, or one
    // without frames.
    [[nodiscard]] static tl::expected<std::unique_ptr<WavFileInputEngine>, AudioInputFailure> open(
        const std::filesystem::path& file, double speed = 1.0);
    ~WavFileInputEngine() override;

    void pinDevice(std::optional<std::string> uid) override;
    AudioFormat inputFormat() override;
    bool isVoiceProcessingEnabled() const override { return false; }
    // A recording has no echo to take out: refused.
    tl::expected<void, AudioInputFailure> setVoiceProcessingEnabled(bool enabled) override;
    tl::expected<void, AudioInputFailure> installTap(std::uint32_t bufferSize, AudioFormat format,
                                                     TapHandler handler) override;
    void removeTap() override;
    tl::expected<void, AudioInputFailure> start() override;
    void stop() override;
    bool isRunning() const override;
    void setChangeHandler(ChangeHandler handler) override;

    // Called once, on the playback thread, right after the file's last frame
    // went to the tap.
    void setEndHandler(std::function<void()> handler);
    bool hasPlayedToEnd() const;
    // Plays the recording again from its start at the next buffer.
    void rewind();
    // The recording's length.
    double durationSeconds() const;

private:
    WavFileInputEngine(AudioFileSamples sound, double speed);
    void play();

    const AudioFileSamples sound_;
    const double speed_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::uint32_t bufferSize_ = 0;
    TapHandler tap_;
    std::function<void()> onEnd_;
    std::size_t nextFrame_ = 0;
    bool ended_ = false;
    bool running_ = false;
    bool stopRequested_ = false;
    std::thread thread_;
};

} // namespace quillotte::platform
