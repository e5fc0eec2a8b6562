#pragma once

#include "DictationCore/Speech/TranscriptSegment.h"

#include <string>
#include <string_view>
#include <vector>

namespace quillotte {

// Finds long stretches of a recording that no segment with text covers and
// merges what re-decoding them gave into the first pass. Pure.
struct WhisperWindowRepair {
    struct Span {
        double start = 0;
        double end = 0;
        double duration() const { return end - start; }
        friend bool operator==(const Span&, const Span&) = default;
    };

    static constexpr double minimumGap = 12.0;
    static constexpr int repeatRunLimit = 3;
    static constexpr std::size_t minimumGapSamples = 192000;

    // The stretches without text of at least `minimumGap` seconds, in time order.
    static std::vector<Span> gaps(const std::vector<TranscriptSegment>& segments, double duration, double minimumGap);
    // The first pass's segments with text and the gap segments that are not
    // empty, silence or a run of 3 or more equal texts, sorted by start.
    static std::vector<TranscriptSegment> merge(const std::vector<TranscriptSegment>& firstPass,
                                                const std::vector<TranscriptSegment>& gapSegments);

    // A letter or number among its characters.
    static bool hasText(std::string_view text);
    // Lower-cased, only alphanumerics, spaces, tabs and "_" kept, words joined by single spaces.
    static std::string comparisonKey(std::string_view text);
};

} // namespace quillotte
