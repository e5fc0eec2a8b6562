#pragma once

#include "Platform/Audio/CueSoundOutput.h"
#include "Platform/Audio/PulseContextConnection.h"

#include <memory>

namespace quillotte::platform {

// Cue playback through libpulse (PulseAudio, or PipeWire's PulseAudio
// service) on the default sink. One threaded main loop of its own; each play
// is a playback stream carrying the whole sound at the asked volume (a
// software volume, cubic as PulseAudio's are: pa_sw_volume_from_linear), so
// other streams' volumes are never touched. Playing a sound again ends its
// earlier stream first. Thread-safe.
class PulseAudioCueSoundOutput final : public CueSoundOutput {
public:
    // None when no PulseAudio server answers within a few seconds;
    // `outcome`, when given, says how the connection ended.
    static std::unique_ptr<PulseAudioCueSoundOutput> create(PulseConnectOutcome* outcome = nullptr);
    ~PulseAudioCueSoundOutput() override;

    [[nodiscard]] bool load(const std::string& name, const std::filesystem::path& file) override;
    void play(const std::string& name, float volume) override;

private:
    struct Impl;
    explicit PulseAudioCueSoundOutput(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d;
};

} // namespace quillotte::platform
