#pragma once

#include "DictationCore/Text/Normalization.h"

#include <string>

namespace quillotte {

// What one transcription cost.
struct CoreAITranscriptionMetrics {
    long windows = 0;
    long decoderSteps = 0; // prefix-feeding runs included
    double encoderSeconds = 0;
    double decodeSeconds = 0; // the whole call, encoder runs included
    long temperatureFallbacks = 0;
    long loopGuardStops = 0;

    friend bool operator==(const CoreAITranscriptionMetrics&, const CoreAITranscriptionMetrics&) = default;
};

// What loading one model of the pair cost.
struct CoreAILoadMetric {
    std::string name; // "encoder" or "decoder"
    double seconds = 0;
    bool fromCache = false;

    friend bool operator==(const CoreAILoadMetric& a, const CoreAILoadMetric& b) {
        return canonicallyEqual(a.name, b.name) && a.seconds == b.seconds && a.fromCache == b.fromCache;
    }
};

} // namespace quillotte
