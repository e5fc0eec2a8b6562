/*
 * Animates the capsule's symbol by keeping a few progress values and painting from them. A call to
 * setSymbol compares the new input with the stored one, starts or resets the matching animations,
 * and only then stores the input. Changes in those values and ticks of the pulse ask for a
 * repaint, and paintEvent reads the current progress to work out clip, scale, rotation and
 * opacity.
 */
#include "DictationUI/Pill/PillSymbolView.h"

#include "DictationUI/Kit/AnimatedValue.h"
#include "DictationUI/Kit/FrameTicker.h"
#include "DictationUI/Kit/SymbolImage.h"
#include "DictationUI/Motion/PillMotion.h"
#include "DictationUI/Pill/PillMetrics.h"
#include "DictationUI/Pill/PillSurfacePainter.h"
#include "DictationUI/Pill/PillSymbolPlan.h"

#include <QDateTime>
#include <QPainter>

#include <cmath>
#include <numbers>

namespace quillotte {

namespace {
// The branch an effect puts the image in: a change of branch lets a one-shot
// effect play again.
int branchOf(PillSymbolEffect e) {
    switch (e) {
    case PillSymbolEffect::none: return 0;
    case PillSymbolEffect::pulse: return 1;
    case PillSymbolEffect::bounceOnce: return 2;
    case PillSymbolEffect::wiggleOnce: return 3;
    case PillSymbolEffect::drawOn: return 4;
    }
    return 0;
}

// Qt has no symbol effects (bounce, wiggle, pulse, replace, draw-on): these
// curves stand in for the platform's own, whose timings are not ours to read.
constexpr Animation oneShotCurve = Animation::easeOut(0.5);
constexpr Animation drawOnCurve = Animation::easeOut(0.4);
constexpr Animation replaceCurve = Animation::easeInOut(0.25);
constexpr double pulsePeriod = 1.0;

// Wall-clock time in seconds, used only as a difference from the pulse's start.
double seconds() { return static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0; }
} // namespace

// Replacement and one-shot progress begin at 1, which paints as finished, while the drawn mark
// begins at 0, which paints nothing.
PillSymbolView::PillSymbolView(QWidget* parent)
    : QWidget(parent), replace_(new AnimatedValue(1, this)), oneShot_(new AnimatedValue(1, this)),
      drawn_(new AnimatedValue(0, this)), pulse_(new FrameTicker(this)) {
    setAttribute(Qt::WA_TranslucentBackground);
    for (AnimatedValue* value : {replace_, oneShot_, drawn_})
        connect(value, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
    connect(pulse_, &FrameTicker::tick, this, qOverload<>(&QWidget::update));
}

void PillSymbolView::setSymbol(const std::string& name, PillSymbolEffect effect, bool hasDrawnMark,
                               bool reduceMotion) {
    // The first call counts as a change of branch, so a one-shot effect plays on first appearance
    // too.
    const bool branchChanged = !started_ || branchOf(effect) != branchOf(effect_);
    // A new name cross-fades only while the effect stays in its branch. With a new branch the old
    // symbol is forgotten and the new one stands at full strength at once.
    if (started_ && name != name_ && !branchChanged) {
        previousName_ = name_;
        replace_->set(0);
        replace_->animateTo(1, reduceMotion ? PillMotion::reducedFade : replaceCurve);
    } else if (branchChanged) {
        previousName_.clear();
        replace_->set(1);
    }
    if (branchChanged && PillSymbolPlan::isOneShot(effect) && !reduceMotion) {
        ++oneShots_;
        oneShot_->set(0);
        oneShot_->animateTo(1, oneShotCurve);
    } else if (branchChanged) {
        // Progress 1 switches off bounce and wiggle in paintEvent, which is how Reduce Motion
        // keeps the symbol still.
        oneShot_->set(1);
    }
    if (effect == PillSymbolEffect::drawOn) {
        // Drawing starts on the change from false to true, so repeated calls with the same input
        // do not restart it.
        if (hasDrawnMark && !hasDrawnMark_) {
            drawn_->animateTo(1, reduceMotion ? PillMotion::reducedFade : drawOnCurve);
        } else if (!hasDrawnMark) {
            drawn_->set(0);
        }
    } else {
        drawn_->set(0);
    }
    // The start time must be taken before the ticker is switched on, and only if it was off;
    // otherwise each call would throw the pulse back to its beginning.
    if (PillSymbolPlan::isIndefinite(effect) && !pulse_->isRunning()) pulseStart_ = seconds();
    pulse_->setRunning(PillSymbolPlan::isIndefinite(effect));
    // Stored last because the comparisons above need the previous values.
    name_ = name;
    effect_ = effect;
    hasDrawnMark_ = hasDrawnMark;
    reduceMotion_ = reduceMotion;
    started_ = true;
    update();
}

bool PillSymbolView::isPulsing() const { return pulse_->isRunning(); }

double PillSymbolView::drawnProgress() const { return drawn_->value(); }

void PillSymbolView::finishAnimations() {
    replace_->finish();
    oneShot_->finish();
    drawn_->finish();
}

QSize PillSymbolView::sizeHint() const {
    const QSizeF s = SymbolImage::sizeFor(PillType::symbolSize);
    return {static_cast<int>(std::ceil(s.width())), static_cast<int>(std::ceil(s.height()))};
}

void PillSymbolView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSizeF size = SymbolImage::sizeFor(PillType::symbolSize);
    const QRectF box((width() - size.width()) / 2, (height() - size.height()) / 2, size.width(), size.height());
    const QColor ink = PillSurfacePainter::primaryInk();

    if (effect_ == PillSymbolEffect::drawOn) {
        // The mark draws itself on from the leading edge; under Reduce
        // Motion it fades in.
        const double p = std::clamp(drawn_->value(), 0.0, 1.0);
        if (p <= 0) return;
        painter.save();
        if (reduceMotion_) {
            painter.setOpacity(p);
        } else {
            // At p = 0.25 a box 20 wide shows its left 5.
            painter.setClipRect(QRectF(box.left(), box.top(), box.width() * p, box.height()));
        }
        SymbolImage::paint(painter, box, name_, ink);
        painter.restore();
        return;
    }

    painter.save();
    const QPointF centre = box.center();
    // Scaling and rotation act around the origin, so the origin moves to the symbol's centre first
    // and back afterwards.
    painter.translate(centre);
    const double shot = std::clamp(oneShot_->value(), 0.0, 1.0);
    if (effect_ == PillSymbolEffect::bounceOnce && shot < 1) {
        // Half a sine wave: the scale goes from 1 to 1.25 at the midpoint and back to 1.
        painter.scale(1 + 0.25 * std::sin(shot * std::numbers::pi), 1 + 0.25 * std::sin(shot * std::numbers::pi));
    } else if (effect_ == PillSymbolEffect::wiggleOnce && shot < 1) {
        // Three full swings that die away. The first peak, at shot = 1/12, turns the symbol by 12
        // * 11/12 = 11 degrees.
        painter.rotate(12 * std::sin(shot * 3 * 2 * std::numbers::pi) * (1 - shot));
    }
    painter.translate(-centre);
    double opacity = 1;
    if (effect_ == PillSymbolEffect::pulse) {
        const double phase = std::fmod(seconds() - pulseStart_, pulsePeriod) / pulsePeriod;
        // Opacity starts at 1, falls to 0.3 at half the period and returns to 1, so the wrap of
        // the phase causes no jump.
        opacity = 0.65 + 0.35 * std::cos(phase * 2 * std::numbers::pi);
    }
    const double replaced = std::clamp(replace_->value(), 0.0, 1.0);
    if (replaced < 1 && !previousName_.empty()) {
        // Old and new share the pulse's opacity: at replaced = 0.4 the old symbol is drawn at 0.6
        // of it and the new one at 0.4.
        painter.setOpacity(opacity * (1 - replaced));
        SymbolImage::paint(painter, box, previousName_, ink);
    }
    painter.setOpacity(opacity * replaced);
    SymbolImage::paint(painter, box, name_, ink);
    painter.restore();
}

} // namespace quillotte
