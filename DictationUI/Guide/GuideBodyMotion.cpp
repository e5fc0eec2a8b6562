/*
 * Turns an expression into timed steps and answers what the bounce and squash values are at a
 * given time. begin() queues the steps, advance() moves those that are due into the two tracks,
 * and each track works out its value from its segments. No timer runs here: each query first calls
 * advance(), so the queue moves on only when someone asks.
 */
#include "DictationUI/Guide/GuideBodyMotion.h"

#include "DictationUI/Design/DesignConstants.h"
#include "DictationUI/Motion/PillMotion.h"

namespace quillotte {

// The last segment in the list that has started wins; before any has started the track rests.
double GuideBodyMotion::Track::valueAt(double t) const {
    const Segment* current = nullptr;
    for (const auto& s : segments)
        if (s.start <= t) current = &s;
    if (!current) return restValue;
    return current->from + (current->to - current->from) * current->animation.progress(t - current->start);
}

void GuideBodyMotion::Track::set(double t, double to, const Animation& animation) {
    // Read before the new segment is added, so a move that interrupts another starts from the
    // value reached so far and does not jump.
    const double from = valueAt(t);
    // Only the latest segment decides the value from its start on.
    if (segments.size() > 8) segments.erase(segments.begin(), segments.end() - 8);
    segments.push_back({t, from, to, animation});
}

void GuideBodyMotion::apply(const Step& step, double at) {
    if (step.bounce) bounce_.set(at, step.bounceTo, step.animation);
    if (step.squash) squash_.set(at, step.squashTo, step.animation);
}

void GuideBodyMotion::advance(double now) {
    std::size_t done = 0;
    // The loop stops at the first step not yet due, so pending_ must stay in time order. A step is
    // applied at its own time: one due at 0.3 and first seen at 0.5 is already 0.2 seconds into
    // its animation.
    while (done < pending_.size() && pending_[done].at <= now) {
        apply(pending_[done], pending_[done].at);
        ++done;
    }
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<long>(done));
}

void GuideBodyMotion::begin(GuideExpression expression, double now, double canvasPoints, bool reduceMotion) {
    advance(now);
    // The cancelled run's waits are cut short: its remaining steps happen now.
    for (const Step& step : pending_) apply(step, now);
    pending_.clear();
    // Comes after the cancelled steps, so a figure caught in mid-hop still gets the step that
    // lands it.
    if (reduceMotion) return;
    using namespace GuideMotion;
    switch (expression) {
    case GuideExpression::pleased:
        // On a 96-point canvas this is 3 points down, with the way back starting 0.3 seconds
        // later.
        pending_.push_back({now, true, canvasPoints / 32, false, 1, pleasedHopSpring});
        pending_.push_back({now + 0.3, true, 0, false, 1, pleasedHopSpring});
        break;
    case GuideExpression::celebrating:
        pending_.push_back({now, false, 0, true, squashHeightScale, Animation::easeOut(squashTime)});
        // The jump and the release of the squash start together; on a 96-point canvas the jump is
        // 8 points up.
        pending_.push_back({now + squashTime, true, -canvasPoints / 12, true, 1, jumpSpring});
        pending_.push_back({now + squashTime + 0.45, true, 0, false, 1, jumpSpring});
        break;
    case GuideExpression::rest:
    case GuideExpression::listening:
    case GuideExpression::thinking:
        pending_.push_back({now, true, 0, true, 1, PillMotion::reducedFade});
        break;
    }
    advance(now);
}

double GuideBodyMotion::bounce(double now) {
    advance(now);
    return bounce_.valueAt(now);
}

double GuideBodyMotion::squash(double now) {
    advance(now);
    return squash_.valueAt(now);
}

bool GuideBodyMotion::isMoving(double now) {
    advance(now);
    if (!pending_.empty()) return true;
    for (const Track* track : {&bounce_, &squash_})
        if (!track->segments.empty()) {
            // Earlier segments no longer affect the value, so only the last one can still be
            // moving.
            const auto& s = track->segments.back();
            if (s.start + s.animation.totalDuration() > now) return true;
        }
    return false;
}

} // namespace quillotte
