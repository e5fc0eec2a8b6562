#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quillotte::platform {

// Plays buffers of mono 32-bit float samples on the default sink through
// libpulse, one playback stream each, and tells when each one has been
// played out or stopped. One threaded main loop of its own; callable from
// any thread.
//
// An end handler runs once per play, on the player's own thread while its
// loop is locked (or, for a play that never started, on the caller's thread
// before play returns); it must not call the player.
class PulseAudioPcmPlayer {
public:
    using PlaybackId = std::uint64_t;
    enum class PlaybackEnd { finished, stopped, failed };
    using EndHandler = std::function<void(PlaybackEnd)>;

    // None when no PulseAudio server answers within a few seconds.
    static std::unique_ptr<PulseAudioPcmPlayer> create(const std::string& clientName);
    ~PulseAudioPcmPlayer();
    PulseAudioPcmPlayer(const PulseAudioPcmPlayer&) = delete;
    PulseAudioPcmPlayer& operator=(const PulseAudioPcmPlayer&) = delete;

    // Starts playing at once; `finished` comes once the server has played
    // every sample.
    PlaybackId play(std::vector<float> samples, double sampleRate, EndHandler onEnd);
    // Ends that playback at once (its handler gets `stopped`); nothing for a
    // playback that already ended.
    void stop(PlaybackId id);

private:
    struct Impl;
    explicit PulseAudioPcmPlayer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d;
};

} // namespace quillotte::platform
