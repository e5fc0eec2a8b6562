#pragma once

#include "DictationCore/Audio/AudioFormat.h"
#include "DictationCore/Speech/SpeechEngine.h"

#include <optional>

namespace quillotte {

// A speech engine that says which format the capture should deliver to it.
// Found with std::dynamic_pointer_cast.
class PreferredAudioFormatProviding : public virtual SpeechEngine {
public:
    // None until the engine knows its format.
    virtual Task<std::optional<AudioFormat>> preferredFormat() = 0;
};

} // namespace quillotte
