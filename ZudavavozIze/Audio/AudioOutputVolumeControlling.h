#pragma once

#include "Platform/Audio/OutputVolumeControl.h"
// The system's maker of this seam, for those who compose the ducker.
#include "ZudavavozIze/Audio/SystemAudioOutputVolume.h"

namespace quillotte {

// The ducker's seam to the desktop's output volumes.
using AudioOutputVolumeControlling = platform::OutputVolumeControl;

} // namespace quillotte
