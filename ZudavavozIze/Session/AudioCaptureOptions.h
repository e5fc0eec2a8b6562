#pragma once

#include "DictationCore/Support/Duration.h"

#include <optional>
#include <string>

namespace quillotte {

// The capture engine's options as the session reads and changes them.
struct AudioCaptureOptions {
    bool alwaysReady = false;
    Duration preRoll{};
    Duration ringCapacity{};
    bool voiceProcessing = false;
    // None: the system default input.
    std::optional<std::string> inputDeviceUID;
    bool buildsVoiceProcessingUnitDuringDictation = false;
    Duration ringWarmWindow{};

    friend bool operator==(const AudioCaptureOptions&, const AudioCaptureOptions&) = default;
};

} // namespace quillotte
