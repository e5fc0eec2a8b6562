/*
 * Computes poses directly from a progress value, without a clock or stored state. Springs are
 * sampled at progress times their duration, so a pose at progress 1 need not sit exactly on the
 * target.
 */
#include "DictationUI/Motion/MotionPose.h"

#include "DictationUI/Motion/Animation.h"
#include "DictationUI/Motion/PillMotion.h"

#include <algorithm>
#include <cmath>

namespace quillotte::MotionPose {

double springShapeValue(double duration, double bounce, double seconds) {
    // A bounce of b is a damping fraction of 1 − b; a negative bounce
    // overdamps as 1 ÷ (1 + b).
    const double damping = bounce >= 0 ? 1 - bounce : 1 / (1 + bounce);
    return springValue(duration, damping, seconds);
}

Appear appear(double progress) {
    const double p = std::clamp(progress, 0.0, 1.0);
    // The content stays invisible until 0.4 and then fades in linearly: progress 0.7 gives an
    // opacity of 0.5.
    return {springShapeValue(PillMotion::appearDuration, PillMotion::appearBounce, p * PillMotion::appearDuration),
            std::clamp((p - 0.4) / 0.6, 0.0, 1.0)};
}

Arrival arrival(double progress, long total) {
    const double p = std::clamp(progress, 0.0, 1.0);
    const double drop =
        springShapeValue(PillMotion::arrivalDuration, PillMotion::arrivalBounce, p * PillMotion::arrivalDuration);
    // The count climbs at a steady rate that reaches the total 0.28 s into the arrival,
    // independently of the spring.
    const double share = std::min(p / (0.28 / PillMotion::arrivalDuration), 1.0);
    return {drop, std::lround(share * static_cast<double>(std::max(total, 0L)))};
}

} // namespace quillotte::MotionPose

namespace quillotte::PillMotion {

MotionPose::PanelOpen panelOpenPose(double progress) {
    // The comparison is false for NaN, which therefore becomes 0; std::clamp would let it through.
    const double p = progress > 0 ? std::min(progress, 1.0) : 0.0;
    const double u = 1 - p;
    const double eased = 1 - u * u * u;
    return {panelStartScale + (1 - panelStartScale) * eased, eased,
            std::min(p / (panelFadeDuration / panelGrowDuration), 1.0)};
}

} // namespace quillotte::PillMotion
