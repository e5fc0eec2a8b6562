/*
 * Turns a display scale, a bar index or a sound level into a length in points, using the constants
 * of the header.
 */
#include "DictationUI/Pill/PillMetrics.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quillotte::PillMetrics {

double hairlineWidth(double displayScale) {
    const double m = std::max(1.0, std::isfinite(displayScale) ? displayScale : 1.0);
    // At scale 1.5 this is 2 / 1.5, about 1.33 points: exactly two device pixels.
    return std::ceil(m) / m;
}

double restingBarHeight(int index) {
    const double wave = (std::sin(2 * std::numbers::pi * index / barCount) + 1) / 2;
    return (restingLow + (restingHigh - restingLow) * wave) * waveformHeight;
}

double barHeight(bool reduced, double level) {
    // std::clamp would let NaN through, so NaN becomes a silent bar first.
    const double c = std::isnan(level) ? 0 : std::clamp(level, 0.0, 1.0);
    const double range = waveformHeight - barMinimumHeight;
    return barMinimumHeight + c * (reduced ? range * reducedMotionAmplitude : range);
}

} // namespace quillotte::PillMetrics
