#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace quillotte {

// Rounds half away from zero (2.5 -> 3, -2.5 -> -3), the rounding of every
// number the insights show. Not-a-number gives 0; values beyond 64 bits clamp.
inline std::int64_t roundHalfAwayFromZero(double value) {
    if (std::isnan(value)) return 0;
    const double rounded = std::round(value);
    if (rounded >= 9.2233720368547758e18) return std::numeric_limits<std::int64_t>::max();
    if (rounded <= -9.2233720368547758e18) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(rounded);
}

} // namespace quillotte
