/*
 * Runs a clock whose own 0 to 1 value is ignored: its valueChanged signal only prompts step(),
 * which turns the elapsed time into progress between start and target. animateTo() starts the
 * clock, and set() stops it and jumps.
 */
#include "DictationUI/Kit/AnimatedValue.h"

#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace quillotte {

// One clock for the value's whole life: a new target restarts it, so no
// clock is destroyed while it is telling about a frame.
struct AnimatedValue::Motion {
    QVariantAnimation clock;
    Animation animation;
    double from = 0;
};

AnimatedValue::AnimatedValue(double initial, QObject* parent)
    : QObject(parent), value_(initial), target_(initial), motion_(std::make_unique<Motion>()) {
    motion_->clock.setStartValue(0.0);
    motion_->clock.setEndValue(1.0);
    QObject::connect(&motion_->clock, &QVariantAnimation::valueChanged, this,
                     [this] { step(motion_->clock.currentTime() / 1000.0); });
    // Lands on the exact target, whatever progress the last frame gave.
    QObject::connect(&motion_->clock, &QAbstractAnimation::finished, this, [this] {
        value_ = target_;
        Q_EMIT changed();
    });
}

AnimatedValue::~AnimatedValue() { motion_->clock.stop(); }

bool AnimatedValue::isAnimating() const { return motion_->clock.state() == QAbstractAnimation::Running; }

void AnimatedValue::animateTo(double target, const Animation& animation) {
    if (target == target_ && (isAnimating() || value_ == target)) return;
    const double total = animation.totalDuration();
    if (total <= 0) {
        set(target);
        return;
    }
    // start() does nothing on a running clock, so without this stop a new target would go on at
    // the old motion's time.
    motion_->clock.stop();
    target_ = target;
    motion_->animation = animation;
    motion_->from = value_;
    // Rounded up, so a total of 0.0004 seconds still gets 1 ms, not 0.
    motion_->clock.setDuration(static_cast<int>(std::ceil(total * 1000)));
    motion_->clock.start();
}

void AnimatedValue::step(double seconds) {
    const double p = motion_->animation.progress(seconds);
    value_ = motion_->from + (target_ - motion_->from) * p;
    Q_EMIT changed();
}

void AnimatedValue::set(double value) {
    motion_->clock.stop();
    const bool moved = value != value_;
    value_ = value;
    target_ = value;
    if (moved) Q_EMIT changed();
}

void AnimatedValue::seekForTesting(double seconds) {
    if (!isAnimating()) return;
    const int total = motion_->clock.duration();
    // Kept 1 ms short of the end, because reaching the full duration would finish the motion and
    // leave no frame to look at.
    motion_->clock.setCurrentTime(std::min(total - 1, static_cast<int>(std::lround(seconds * 1000))));
}

void AnimatedValue::finish() {
    if (!isAnimating()) return;
    set(target_);
}

} // namespace quillotte
