/*
 * Smooths a meter level over time and turns raw samples into a level from 0 to 1.
 */
#include "DictationSpeech/Capture/LevelSmoother.h"

#include <algorithm>
#include <cmath>

namespace quillotte {

double LevelSmoother::next(Duration elapsed, double target) {
    const double t = toSeconds(target > value ? attack : release);
    const double dt = toSeconds(elapsed);
    if (t > 0 && dt > 0) {
        // The share of the gap closed in this step: with a time constant of 100 ms and 100 ms
        // elapsed it is 1 - 1/e, about 0.63, so 0 moves to 0.63 for a target of 1.
        double a = 1 - std::exp(-dt / t);
        if (!(a > 0)) a = 0;
        if (a > 1) a = 1;
        const double next = value + (target - value) * a;
        if (std::fabs(target - next) >= 0.0005) {
            value = next;
            return value;
        }
    }
    value = target;
    return value;
}

float LevelSmoother::rootMeanSquare(std::span<const float> samples) {
    if (samples.empty()) return 0;
    double sum = 0;
    for (float s : samples) sum += double(s) * double(s);
    const float rms = float(std::sqrt(sum / double(samples.size())));
    return std::isfinite(rms) && rms > 0 ? rms : 0.0f;
}

double LevelSmoother::normalizedLevel(float rms, float floorDecibels) {
    if (!std::isfinite(rms) || !(rms > 0)) return 0;
    const double db = 20 * std::log10(double(rms));
    if (!(db > double(floorDecibels))) return 0;
    // With a floor of -60 dB, an rms of 0.1 is -20 dB and gives 40/60, about 0.67. The floor has
    // to be negative, as its size is the divisor.
    return std::min(1.0, (db - double(floorDecibels)) / double(-floorDecibels));
}

} // namespace quillotte
