#pragma once

#include "DictationCore/Speech/TranscriptSegment.h"
#include "Platform/Whisper/WhisperTypes.h"

#include <optional>
#include <vector>

namespace quillotte {

// The result of a whole-recording decode: final segments with their audio
// ranges, and the no-speech probability of the first segment.
struct WhisperDecode {
    std::vector<TranscriptSegment> segments;
    std::optional<double> noSpeechProbability;

    // Texts as the model wrote them; bounds in nanoseconds, rounded.
    static WhisperDecode from(const std::vector<platform::WhisperSegment>& segments);
    static TranscriptSegment segment(const platform::WhisperSegment& segment, double offsetSeconds = 0);

    friend bool operator==(const WhisperDecode&, const WhisperDecode&) = default;
};

} // namespace quillotte
