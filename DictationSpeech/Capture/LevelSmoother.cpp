#include "DictationSpeech/Capture/LevelSmoother.h"

#include <cmath>

namespace quillotte {

double LevelSmoother::update(double target, Duration elapsed) {
    const double t = toSeconds(target > value ? attack : release);
    const double dt = toSeconds(elapsed);
    if (t > 0 && dt > 0) {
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

} // namespace quillotte
