/*
 * Measures the union of time ranges by sorting them by start and sweeping over them once.
 */
#include "DictationCore/Audio/AudioTimeRange.h"

#include <algorithm>
#include <vector>

namespace quillotte {

Duration AudioTimeRange::coveredDuration(std::span<const AudioTimeRange> ranges) {
    std::vector<AudioTimeRange> kept;
    kept.reserve(ranges.size());
    for (const auto& range : ranges)
        if (range.duration() > Duration{}) kept.push_back(range);
    if (kept.empty()) return Duration{};
    std::stable_sort(kept.begin(), kept.end(),
                     [](const AudioTimeRange& a, const AudioTimeRange& b) { return a.start < b.start; });

    Duration total{};
    AudioTimeRange span = kept.front();
    for (std::size_t i = 1; i < kept.size(); ++i) {
        const auto& range = kept[i];
        // Touching ranges merge, as the comparison is strict: [0, 2), [1, 3) and [5, 6) add 3 here
        // and 1 at the end, 4 in total.
        if (span.end < range.start) {
            total += span.end - span.start;
            span = range;
        } else {
            // A range nested inside the span must not shorten it.
            span.end = std::max(span.end, range.end);
        }
    }
    return total + (span.end - span.start);
}

} // namespace quillotte
