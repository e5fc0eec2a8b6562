/*
 * Turns the pipeline's segments, timed in float seconds, into final transcript segments timed in
 * nanoseconds.
 */
#include "DictationSpeech/Whisper/WhisperDecode.h"

#include <cmath>

namespace quillotte {

namespace {

// 1.5 s with an offset of 12.5 s gives 14,000,000,000 ns.
Duration bound(float seconds, double offset) {
    // A non-finite time would make the rounding undefined: it counts as the window's start.
    const double value = std::isfinite(seconds) ? double(seconds) + offset : offset;
    return nanoseconds(std::llround(value * 1'000'000'000.0));
}

} // namespace

TranscriptSegment WhisperDecode::segment(const platform::WhisperSegment& s, double offsetSeconds) {
    return TranscriptSegment{s.text, true, AudioTimeRange{bound(s.start, offsetSeconds), bound(s.end, offsetSeconds)}};
}

WhisperDecode WhisperDecode::from(const std::vector<platform::WhisperSegment>& segments) {
    WhisperDecode decode;
    for (const auto& s : segments) decode.segments.push_back(segment(s));
    // An empty list leaves the probability unset, which is distinct from a probability of zero.
    if (!segments.empty()) decode.noSpeechProbability = double(segments.front().noSpeechProbability);
    return decode;
}

} // namespace quillotte
