#pragma once

#include "DictationCore/Audio/AudioTimeRange.h"
#include "DictationCore/Speech/TranscriptUpdate.h"
#include "DictationCore/Text/Normalization.h"

#include <optional>
#include <string>

namespace quillotte {

// One piece of text an engine recognised, final once the engine will not
// revise it, with where in the audio it was heard when the engine says.
struct TranscriptSegment {
    std::string text;
    bool isFinal = false;
    std::optional<AudioTimeRange> audioRange;

    TranscriptUpdate update() const { return {text, !isFinal}; }

    friend bool operator==(const TranscriptSegment& a, const TranscriptSegment& b) {
        return a.isFinal == b.isFinal && a.audioRange == b.audioRange && canonicallyEqual(a.text, b.text);
    }
};

} // namespace quillotte
