#pragma once

#include "Platform/Audio/OutputVolumeControl.h"

#include <memory>

namespace quillotte {

// The ducker's seam to the desktop's output volumes.
using AudioOutputVolumeControlling = platform::OutputVolumeControl;

// The system's output volumes: PulseAudio when a server answers, else a
// control that finds no output (so nothing is ever turned down).
std::shared_ptr<AudioOutputVolumeControlling> makeSystemAudioOutputVolume();

} // namespace quillotte
