/*
 * Picks the volume control in order: a lazy one when the start gate already knows of a silent
 * server, a connected PulseAudio one, then NoOutputVolume.
 */
#include "ZudavavozIze/Audio/SystemAudioOutputVolume.h"

#include "Platform/Audio/LazyOutputVolumeControl.h"
#include "Platform/Audio/PulseVolumeControl.h"
#include "ZudavavozIze/Audio/NoOutputVolume.h"

namespace quillotte {

std::shared_ptr<platform::OutputVolumeControl> makeSystemAudioOutputVolume(platform::SoundServerStartGate* start) {
    if (start && start->serverFoundSilent()) {
        return std::make_shared<platform::LazyOutputVolumeControl>(
            []() -> std::unique_ptr<platform::OutputVolumeControl> { return platform::PulseVolumeControl::connect(); });
    }
    platform::PulseConnectOutcome outcome;
    if (auto pulse = platform::PulseVolumeControl::connect(3000, &outcome)) return pulse;
    // Reached only after a failed connect; without a gate the outcome is not passed on.
    if (start) start->note(outcome.isSilence());
    return std::make_shared<NoOutputVolume>();
}

} // namespace quillotte
