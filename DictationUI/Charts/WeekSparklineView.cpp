/*
 * Paints the week's bars and letters in a single widget, with one animated height per day in
 * `bars_`. `targetHeight` says where a bar should end, `bars_` holds where it is now, and painting
 * goes from there through `barHeight` and `barRect`. Until the first showing the targets may be 0,
 * so that `showEvent` can let the bars grow once. Bars belong to places in the row, not to dates,
 * so `bars_` and `days_` must keep the same length.
 */
#include "DictationUI/Charts/WeekSparklineView.h"

#include "DictationUI/Charts/WeekRingStripModel.h"
#include "DictationUI/Kit/AnimatedValue.h"
#include "DictationUI/Kit/Fonts.h"
#include "DictationUI/Kit/HiddenAccessible.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/RoundedShapes.h"
#include "DictationUI/Motion/MotionDebug.h"
#include "DictationUI/Motion/MotionOnce.h"
#include "DictationUI/Motion/PillMotion.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace quillotte {

namespace {
QFont letterFont(bool bold) { return Fonts::systemFont(WeekSparklineModel::letterSize, bold ? QFont::Bold : QFont::Normal); }
} // namespace

WeekSparklineView::WeekSparklineView(std::vector<WeekStripDay> days, QWidget* parent) : QWidget(parent) {
    // Its callers say the week aloud around it.
    hideFromAccessibility(*this);
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setDays(std::move(days));
}

WeekSparklineView::~WeekSparklineView() = default;

double WeekSparklineView::letterHeight() const { return QFontMetricsF(letterFont(false)).height(); }

// Scaled by the largest count of the whole week, so a change to one day can move the others'
// targets too. That is why `syncBars` goes through all the bars.
double WeekSparklineView::targetHeight(std::size_t index) const {
    const bool waits = WeekSparklineModel::waitsToGrow(
        hasGrown_, MotionOnce::shouldPlay(MotionOnce::homeTodaySparkline, environment_.reduceMotion),
        environment_.reduceMotion, MotionDebug::isFrozen());
    return WeekSparklineModel::barHeight(days_[index].totals.words, WeekSparklineModel::maxWords(days_), waits);
}

void WeekSparklineView::setDays(std::vector<WeekStripDay> days) {
    days_ = std::move(days);
    while (bars_.size() < days_.size()) {
        auto bar = std::make_unique<AnimatedValue>(0);
        connect(bar.get(), &AnimatedValue::changed, this, [this] { update(); });
        bars_.push_back(std::move(bar));
        // A bar for an added place starts at its target, so it appears at full height and does not
        // rise from 0, unless the bars are still waiting to grow.
        bars_.back()->set(targetHeight(bars_.size() - 1));
    }
    // Shortens the list when the new week has fewer days; after the loop it is never shorter than
    // `days_`.
    bars_.resize(days_.size());
    // Bars that were there before spring from their old heights to those of the day now in their
    // place.
    syncBars(true);
    updateGeometry();
}

void WeekSparklineView::syncBars(bool animate) {
    for (std::size_t i = 0; i < bars_.size(); ++i) {
        const double target = targetHeight(i);
        if (!animate || environment_.reduceMotion) bars_[i]->set(target);
        else bars_[i]->animateTo(target, PillMotion::gentleSpring);
    }
}

void WeekSparklineView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (hasGrown_) return;
    // Has to be asked before `markPlayed`, since it depends on the motion not having played yet.
    const bool grows = WeekSparklineModel::waitsToGrow(
        false, MotionOnce::shouldPlay(MotionOnce::homeTodaySparkline, environment_.reduceMotion),
        environment_.reduceMotion, MotionDebug::isFrozen());
    // Marked even when the bars do not grow, as under Reduce Motion or a freeze, so the growth is
    // not saved up for a later showing.
    MotionOnce::markPlayed(MotionOnce::homeTodaySparkline);
    // Must precede the loop: while it is false, `targetHeight` can still answer 0.
    hasGrown_ = true;
    for (std::size_t i = 0; i < bars_.size(); ++i) {
        const double target = targetHeight(i);
        const auto animation = PillMotion::stagger(static_cast<int>(i), environment_.reduceMotion);
        if (grows && animation) bars_[i]->animateTo(target, *animation);
        else bars_[i]->set(target);
    }
}

void WeekSparklineView::finishAnimations() {
    for (auto& bar : bars_) bar->finish();
}

// The height at this moment, which in mid-animation differs from `targetHeight`. `barRect` is
// built on it, so it moves with the bar.
double WeekSparklineView::barHeight(int index) const { return bars_[static_cast<std::size_t>(index)]->value(); }

QRectF WeekSparklineView::barRect(int index) const {
    return Painting::toQt(WeekSparklineModel::barRect(static_cast<std::size_t>(index), days_.size(), width(),
                                                      barHeight(index), letterHeight()));
}

void WeekSparklineView::setEnvironment(const ViewEnvironment& environment) {
    environment_ = environment;
    // The environment can change the targets themselves: turning on Reduce Motion before the first
    // showing ends the waiting, and the bars go from 0 to their heights. They are set without
    // animation.
    syncBars(false);
    update();
}

QSize WeekSparklineView::sizeHint() const {
    const double n = static_cast<double>(days_.size());
    // Seven days ask for 154 + 36 = 190, just the maximum; five ask for 134. Without the test for
    // zero, an empty week would give −6.
    const double w = n > 0 ? n * WeekSparklineModel::columnWidth + (n - 1) * WeekSparklineModel::columnSpacing : 0;
    return {static_cast<int>(std::ceil(std::min(w, WeekSparklineModel::maximumWidth))),
            static_cast<int>(WeekSparklineModel::height)};
}

void WeekSparklineView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Calendar calendar = Calendar::gregorian(TimeZone::current());
    const QColor graphic = Painting::resolve(ColorToken::brandGraphic, environment_);
    const QColor track = Painting::resolve(EditorialTint::track(), environment_);
    const double column = WeekSparklineModel::columnWidthFor(width(), days_.size());
    for (std::size_t i = 0; i < days_.size(); ++i) {
        const WeekStripDay& day = days_[i];
        const QRectF bar = barRect(static_cast<int>(i));
        // A waiting bar has no height and is skipped, but its letter is still drawn.
        if (bar.height() > 0) {
            painter.fillPath(RoundedShapes::continuous(bar, WeekSparklineModel::cornerRadius),
                             day.totals.words > 0 ? graphic : track);
        }
        const QString letter = QString::fromStdString(WeekRingStripModel::weekdayLetter(day.day, calendar, environment_.locale));
        const QFont font = letterFont(day.isToday);
        painter.setFont(font);
        painter.setPen(Painting::primary(environment_, day.isToday || environment_.increaseContrast ? 1.0 : 0.75));
        const QFontMetricsF metrics(font);
        // Centred with the metrics of the font in use, because today's bold letter may be wider
        // than the regular one.
        const double x = bar.x() + (column - metrics.horizontalAdvance(letter)) / 2;
        // The baseline is taken from the fixed `height`, as in the model's `barRect`, and not from
        // the widget's actual height, so letters and bars keep their distance.
        painter.drawText(QPointF(x, WeekSparklineModel::height - metrics.descent()), letter);
    }
}

} // namespace quillotte
