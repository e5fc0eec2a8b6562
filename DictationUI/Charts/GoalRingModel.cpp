/*
 * Turns a raw goal fraction into the arc length to draw and the whole percentage to speak, both
 * capped at a full ring.
 */
#include "DictationUI/Charts/GoalRingModel.h"

#include "DictationCore/Insights/Support/Rounding.h"

#include <algorithm>
#include <cmath>

namespace quillotte {

double GoalRingModel::clamped(double fraction) { return clampedUnit(fraction); }

double GoalRingModel::shownFraction(double fraction, bool hasDrawn, bool reduceMotion, bool onceKeyHasPlayed) {
    return hasDrawn || reduceMotion || onceKeyHasPlayed ? clamped(fraction) : 0;
}

long GoalRingModel::percent(double fraction) {
    // Not a number must leave here, before the cast to long. 0.875 gives 87.5 and so 88; 1.4 is
    // capped to 100.
    if (std::isnan(fraction) || fraction < 0) return 0;
    return static_cast<long>(roundHalfAwayFromZero(std::min(fraction, 1.0) * 100));
}

std::string GoalRingModel::accessibilityValue(double fraction) {
    return std::to_string(percent(fraction)) + " per cent of today's goal";
}

} // namespace quillotte
