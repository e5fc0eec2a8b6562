#pragma once

#include "ZudavavozIze/Session/SoundCue.h"

namespace quillotte {

// The sound cues. Main executor only; both start the sound and return at once,
// and play only when the sound settings allow the cue.
class SoundCuePlaying {
public:
    virtual ~SoundCuePlaying() = default;
    virtual void play(SoundCue cue) = 0;
    // As play, with the volume scaled by the factor (clamped to 0 to 1).
    virtual void play(SoundCue cue, float volumeScale) = 0;
};

} // namespace quillotte
