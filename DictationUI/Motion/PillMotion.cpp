/*
 * Timing and curve arithmetic for the motions: staggered starts with a capped delay, none under
 * Reduce Motion, plus the underline flash and the panel's opening scale.
 */
#include "DictationUI/Motion/PillMotion.h"

#include <algorithm>
#include <cmath>

namespace quillotte::PillMotion {

// At a step of 0.03 the cap is reached at index 12; negative indices start without delay.
double staggerDelay(int index, double step) { return std::min(step * std::max(index, 0), staggerCap); }

double fadeStaggerDelay(int index) { return staggerDelay(index, fadeStaggerStep); }

std::optional<Animation> stagger(int index, bool reduceMotion) {
    if (reduceMotion) return std::nullopt;
    return gentleSpring.delayed(staggerDelay(index, staggerStep));
}

std::optional<Animation> fadeStagger(int index, bool reduceMotion) {
    if (reduceMotion) return std::nullopt;
    return Animation::easeOut(0.22).delayed(fadeStaggerDelay(index));
}

// The flash lasts 0.65 s: progress 0.1 is 0.065 s, where u is about 0.458 and the strength about
// 0.904.
double underlineEnvelope(double progress) {
    if (progress < 0) return 0;
    const double s = progress >= 1 ? underlineTotal : underlineTotal * progress;
    if (s <= underlineRise) {
        const double u = 1 - s / underlineRise;
        return 1 - u * u * u;
    }
    if (s <= underlineRise + underlineHold) return 1;
    const double x = std::clamp((s - underlineRise - underlineHold) / underlineFall, 0.0, 1.0);
    return 1 - x * x * x;
}

// Halfway, u is 0.5, the eased share 0.875 and the scale 0.9925.
double easedProgress(double progress) {
    const double p = std::clamp(progress, 0.0, 1.0);
    const double u = 1 - p;
    return panelStartScale + (1 - panelStartScale) * (1 - u * u * u);
}

} // namespace quillotte::PillMotion
