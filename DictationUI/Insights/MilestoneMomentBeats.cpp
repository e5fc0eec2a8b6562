/*
 * Works out when a milestone's symbol appears, draws and bounces, then answers for any given
 * second how it looks, keeping no running state.
 */
#include "DictationUI/Insights/MilestoneMomentBeats.h"

#include "DictationUI/Motion/PillMotion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quillotte {

namespace {
// The count is divided by 1e18, so 420000000000000000 becomes 0.42 s.
double secondsOf(Duration d) { return double(d.count()) / 1e18; }
} // namespace

MilestoneMomentBeats MilestoneMomentBeats::make(const Milestone& milestone, bool reduceMotion, bool motionFrozen) {
    MilestoneMomentBeats beats;
    const bool isLarge = milestone.isMajor();
    const bool moves = !reduceMotion && !motionFrozen;
    beats.drawStart = moves ? secondsOf(PillMotion::shortBeat) : 0;
    beats.draw = PillMotion::sweep(isLarge, reduceMotion);
    beats.drawsOn = !reduceMotion;
    // The second beat waits out the long draw and then a medium beat.
    if (isLarge && moves) beats.bounceStart = beats.drawStart + 1.1 + secondsOf(PillMotion::mediumBeat);
    return beats;
}

double MilestoneMomentBeats::drawnProgress(double seconds) const {
    if (!isDrawn(seconds)) return 0;
    // Answers exactly 1 once the duration is over, which also covers a draw of no length.
    if (seconds - drawStart >= draw.totalDuration()) return 1;
    return std::clamp(draw.progress(seconds - drawStart), 0.0, 1.0);
}

double MilestoneMomentBeats::symbolScale(double seconds) const {
    if (!bounceStart || seconds < *bounceStart) return 1;
    const double phase = (seconds - *bounceStart) / bounceDuration;
    if (phase >= 1) return 1;
    // Up and straight back down, easing out: the bounce ends where it began.
    const double eased = Animation::easeOut(1).progress(phase);
    // The sine is 0 at both ends and peaks at an eased progress of 0.5, where the scale is 1.25.
    return 1 + 0.25 * std::sin(eased * std::numbers::pi);
}

// The later of draw and bounce counts, so a clock run to here cuts neither short.
double MilestoneMomentBeats::end() const {
    const double drawn = drawStart + draw.totalDuration();
    return bounceStart ? std::max(drawn, *bounceStart + bounceDuration) : drawn;
}

} // namespace quillotte
