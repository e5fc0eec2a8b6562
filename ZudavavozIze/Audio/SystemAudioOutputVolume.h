#pragma once

#include "Platform/Audio/OutputVolumeControl.h"
#include "Platform/Audio/SoundServerStartGate.h"

#include <memory>

namespace quillotte {

// The system's output volumes: PulseAudio when a server answers, else a
// control that finds no output (so nothing is ever turned down). Made
// during the start (`start` given): when an earlier connection of the start
// found the server silent, it connects at its first use instead, and a
// server that does not answer now is noted for the later connections.
std::shared_ptr<platform::OutputVolumeControl>
makeSystemAudioOutputVolume(platform::SoundServerStartGate* start = nullptr);

} // namespace quillotte
