/*
 * Turns elapsed seconds into progress, using closed-form springs and Bezier timing curves. Nothing
 * is kept between calls, so moments can be evaluated in any order. The delay is taken off before a
 * curve is chosen, and a spring's length, which has no simple formula here, is found by sampling
 * the same function that plays it.
 */
#include "DictationUI/Motion/Animation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quillotte {

double springValue(double response, double dampingFraction, double seconds) {
    if (seconds <= 0) return 0;
    if (response <= 0) return 1;
    const double omega = 2 * std::numbers::pi / response;
    const double zeta = std::max(dampingFraction, 0.0);
    if (zeta < 1) {
        const double damped = omega * std::sqrt(1 - zeta * zeta);
        const double envelope = std::exp(-zeta * omega * seconds);
        return 1 - envelope * (std::cos(damped * seconds) + zeta * omega / damped * std::sin(damped * seconds));
    }
    if (zeta == 1) return 1 - std::exp(-omega * seconds) * (1 + omega * seconds);
    // Overdamped: two real decay rates.
    const double root = std::sqrt(zeta * zeta - 1);
    const double r1 = -omega * (zeta - root);
    const double r2 = -omega * (zeta + root);
    // The two weights add up to -1, so the value starts at 0, and c1 * r1 + c2 * r2 is 0, so it
    // starts without velocity.
    const double c2 = r1 / (r2 - r1);
    const double c1 = -1 - c2;
    return 1 + c1 * std::exp(r1 * seconds) + c2 * std::exp(r2 * seconds);
}

double cubicBezierValue(double x1, double y1, double x2, double y2, double x) {
    x = std::clamp(x, 0.0, 1.0);
    auto bezier = [](double a, double b, double t) {
        const double u = 1 - t;
        return 3 * u * u * t * a + 3 * u * t * t * b + t * t * t;
    };
    // Solve bezier(x1, x2, t) = x for t by bisection: the curve's x is
    // monotonic for control points inside [0, 1].
    double lo = 0, hi = 1, t = x;
    for (int i = 0; i < 60; ++i) {
        t = (lo + hi) / 2;
        if (bezier(x1, x2, t) < x) lo = t;
        else hi = t;
    }
    return bezier(y1, y2, t);
}

double Animation::progress(double seconds) const {
    const double t = seconds - delay;
    if (t <= 0) return 0;
    switch (curve) {
    case Curve::spring: return springValue(response, dampingFraction, t);
    // Linear caps itself at 1; the eased cases rely on the clamp inside cubicBezierValue once t
    // passes the duration.
    case Curve::linear: return duration <= 0 ? 1 : std::min(t / duration, 1.0);
    case Curve::easeIn: return duration <= 0 ? 1 : cubicBezierValue(0.42, 0, 1, 1, t / duration);
    case Curve::easeOut: return duration <= 0 ? 1 : cubicBezierValue(0, 0, 0.58, 1, t / duration);
    case Curve::easeInOut: return duration <= 0 ? 1 : cubicBezierValue(0.42, 0, 0.58, 1, t / duration);
    }
    return 1;
}

double Animation::totalDuration() const {
    if (curve != Curve::spring) return delay + std::max(duration, 0.0);
    if (response <= 0) return delay;
    // Walk back from a time at which the envelope is far below the
    // tolerance to the last moment the spring was outside it.
    const double step = response / 200;
    double last = 0;
    // A spring can cross its target and leave again, so the scan covers 20 responses rather than
    // stopping at the first close sample. A response of 0.5 s is sampled every 0.0025 s up to 10
    // s.
    for (double t = 0; t < response * 20; t += step) {
        if (std::abs(1 - springValue(response, dampingFraction, t)) > 0.001) last = t + step;
    }
    return delay + last;
}

} // namespace quillotte
