#pragma once

#include "DictationCore/Insights/Weeks/HeatmapShade.h"

#include <cstdint>
#include <span>

namespace quillotte {

// Tertiles of the active days' counts: the lowest third of the active days is
// shaded light, the middle third medium, the top third dark. Bounds are
// inclusive, so a tie at a bound takes the lighter shade.
struct HeatmapBands {
    std::int64_t lightUpperBound = 0;
    std::int64_t mediumUpperBound = 0;

    static HeatmapBands make(std::span<const std::int64_t> counts);
    HeatmapShade shade(std::int64_t count) const;

    friend bool operator==(const HeatmapBands&, const HeatmapBands&) = default;
};

} // namespace quillotte
