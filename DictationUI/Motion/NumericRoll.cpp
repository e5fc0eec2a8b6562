/*
 * Pairs two texts from their right ends, so "99" to "100" gives 0 to '1', then '9' to '0' twice;
 * two empty texts give no places.
 */
#include "DictationUI/Motion/NumericRoll.h"

#include <algorithm>

namespace quillotte::NumericRoll {

std::vector<Place> places(std::u32string_view from, std::u32string_view to) {
    const std::size_t n = std::max(from.size(), to.size());
    std::vector<Place> out(n);
    for (std::size_t k = 0; k < n; ++k) {
        // k counts from the right.
        Place& place = out[n - 1 - k];
        if (k < from.size()) place.from = from[from.size() - 1 - k];
        if (k < to.size()) place.to = to[to.size() - 1 - k];
    }
    return out;
}

} // namespace quillotte::NumericRoll
