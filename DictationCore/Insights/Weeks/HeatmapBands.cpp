/*
 * Derives two upper bounds from the sorted positive counts and shades a count by the first bound
 * it fits under.
 */
#include "DictationCore/Insights/Weeks/HeatmapBands.h"

#include <algorithm>
#include <vector>

namespace quillotte {

HeatmapBands HeatmapBands::make(std::span<const std::int64_t> counts) {
    std::vector<std::int64_t> active;
    for (const auto c : counts)
        if (c > 0) active.push_back(c);
    if (active.empty()) return {};
    std::sort(active.begin(), active.end());
    const std::size_t n = active.size();
    // With 7 active counts third is 2, so the bounds are the 2nd and 4th smallest. With a single
    // count, min pulls the second index from 1 back to 0.
    const std::size_t third = n >= 3 ? n / 3 : 1;
    return HeatmapBands{active[std::min(n - 1, third - 1)], active[std::min(n - 1, 2 * third - 1)]};
}

HeatmapShade HeatmapBands::shade(std::int64_t count) const {
    if (count < 1) return HeatmapShade::empty;
    if (count <= lightUpperBound) return HeatmapShade::light;
    if (count <= mediumUpperBound) return HeatmapShade::medium;
    return HeatmapShade::dark;
}

} // namespace quillotte
