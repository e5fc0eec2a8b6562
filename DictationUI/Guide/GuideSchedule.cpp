/*
 * Draws up a timetable of blinks and glances from a seed, then finds by binary search what the
 * eyes do at a given second. The constructor fills both lists in rising order of start time, which
 * the searches depend on. GuideClock combines these answers with the gaze and the standstill, and
 * a table shared by the process hands out one schedule per seed.
 */
#include "DictationUI/Guide/GuideSchedule.h"

#include "DictationUI/Design/DesignConstants.h"
#include "DictationUI/Guide/GuideExpression.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <numbers>

namespace quillotte {

std::uint64_t GuideSchedule::SplitMix64::next() {
    state += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double GuideSchedule::SplitMix64::uniform() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }

GuideSchedule::GuideSchedule(std::uint64_t seed) {
    using namespace GuideMotion;
    // One generator serves both loops, so the number and order of draws are part of the result: an
    // extra draw would change the later times for the same seed.
    SplitMix64 random{seed};
    double t = blinkIntervalMin;
    long count = 0;
    while (t < horizon) {
        blinkStarts.push_back(t);
        ++count;
        if (count % doubleBlinkEvery == 0) {
            // The second blink of a double blink; the next is counted from it,
            // whether or not it fell inside the horizon.
            t = t + blinkDuration + doubleBlinkGap;
            if (t < horizon) blinkStarts.push_back(t);
        }
        const double u = random.uniform();
        t = t + u * (blinkIntervalMax - blinkIntervalMin) + blinkIntervalMin + blinkDuration;
    }
    t = saccadeIntervalMin;
    while (t < horizon) {
        const double angle = 2 * random.uniform() * std::numbers::pi;
        saccades.push_back({t, {std::cos(angle), std::sin(angle)}});
        const double u = random.uniform();
        t = t + u * (saccadeIntervalMax - saccadeIntervalMin) + saccadeIntervalMin;
    }
}

std::optional<GuideSchedule::BlinkStep> GuideSchedule::blinkStep(double s) const {
    using namespace GuideMotion;
    // upper_bound lands one past the latest blink that has started, so the entry before it is the
    // one to measure from; at begin no blink has started yet.
    const auto it = std::upper_bound(blinkStarts.begin(), blinkStarts.end(), s);
    if (it == blinkStarts.begin()) return std::nullopt;
    const double d = s - *std::prev(it);
    if (d < blinkHalfAt) return std::nullopt;
    if (d < blinkClosedAt) return BlinkStep::half;
    if (d < blinkReopenAt) return BlinkStep::closed;
    if (d < blinkDuration) return BlinkStep::half;
    return std::nullopt;
}

GuideVector GuideSchedule::saccadeOffset(double s) const {
    using namespace GuideMotion;
    const auto it = std::upper_bound(saccades.begin(), saccades.end(), s,
                                     [](double value, const Saccade& saccade) { return value < saccade.start; });
    if (it == saccades.begin()) return {};
    const Saccade& glance = *std::prev(it);
    const double d = s - glance.start;
    // The weight rises to 1, holds, then falls. The 4 below is one over the 0.25 s return and has
    // to change along with saccadeReturnTime: 0.125 s into the return the weight is 0.5.
    double w = 0;
    if (d < saccadeMoveTime) w = d / saccadeMoveTime;
    else if (d < saccadeMoveTime + saccadeHold) w = 1;
    else if (d < saccadeMoveTime + saccadeHold + saccadeReturnTime) w = 1 - (d - (saccadeMoveTime + saccadeHold)) * 4;
    return {glance.direction.dx * w, glance.direction.dy * w};
}

std::optional<GuideSchedule::BlinkStep> GuideClock::blinkStep() const {
    if (isStill || !schedule) return std::nullopt;
    return schedule->blinkStep(seconds);
}

GuideVector GuideClock::eyeOffset() const {
    if (isStill) return {};
    GuideVector offset;
    // The centre 0.5 maps to 0 and the edges to the bounds: x = 0.75 gives 0.25 * 2 * 0.9 = 0.45.
    if (gaze) offset = {(gaze->x - 0.5) * 2 * 0.9, (gaze->y - 0.5) * 2 * 0.6};
    if (schedule) {
        const GuideVector glance = schedule->saccadeOffset(seconds);
        const double reach = GuideMotion::saccadeReach * GuideMetrics::pointsPerUnit;
        offset.dx += glance.dx * reach;
        offset.dy += glance.dy * reach;
    }
    return {std::clamp(offset.dx, -0.9, 0.9), std::clamp(offset.dy, -0.6, 0.6)};
}

double GuideClock::secondsFor(double secondsSinceReferenceDate) {
    // fmod keeps the sign of its input, so an instant before the reference date is lifted into
    // range: -10 becomes 1790.
    const double r = std::fmod(secondsSinceReferenceDate, GuideSchedule::horizon);
    return r < 0 ? r + GuideSchedule::horizon : r;
}

const GuideSchedule& sharedGuideSchedule(std::uint64_t seed) {
    static std::mutex lock;
    static std::map<std::uint64_t, std::unique_ptr<GuideSchedule>> schedules;
    const std::lock_guard guard(lock);
    // The entry is built under the lock and never replaced or erased, so the returned reference
    // stays good after the guard is gone.
    auto& entry = schedules[seed];
    if (!entry) entry = std::make_unique<GuideSchedule>(seed);
    return *entry;
}

} // namespace quillotte
