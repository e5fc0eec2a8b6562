/*
 * Shows the guide as a widget and decides how often it is redrawn. Changes of expression,
 * environment and visibility end in updateTicker, which runs the display-frame ticker during a
 * change of pose, the slower timeline when only the clock moves, or neither. Painting computes the
 * pose afresh from the current times, so ticks carry no state of their own. Two time sources are
 * kept apart: now() times fades and hops, wallSeconds() the blinks, glances and breathing.
 */
#include "DictationUI/Guide/GuideView.h"

#include "DictationUI/Design/DesignConstants.h"
#include "DictationUI/Guide/GuidePainter.h"
#include "DictationUI/Guide/GuideRigPose.h"
#include "DictationUI/Guide/QuibRig.h"
#include "DictationUI/Kit/FrameTicker.h"
#include "DictationUI/Kit/HiddenAccessible.h"
#include "DictationUI/Motion/PillMotion.h"

#include <QDateTime>
#include <QEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QTimer>

#include <cmath>
#include <ctime>

namespace quillotte {

GuideView::GuideView(double size, GuideExpression expression, GuideSoundSide soundSide,
                     std::optional<GuideClock::UnitPoint> gaze, std::uint64_t seed, bool collapsesWhenOff,
                     QWidget* parent)
    : QWidget(parent), size_(size), expression_(expression), fadeFrom_{{expression, 1.0}}, soundSide_(soundSide),
      gaze_(gaze), seed_(seed), collapsesWhenOff_(collapsesWhenOff), ticker_(new FrameTicker(this)),
      timeline_(new QTimer(this)) {
    // Decorative: every screen says in words what the guide shows. It takes
    // no clicks: they reach what stands beneath it.
    hideFromAccessibility(*this);
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Each tick also reconsiders the timers, which is how the ticker stops itself and hands over
    // to the timeline once a change of pose has ended.
    connect(ticker_, &FrameTicker::tick, this, [this] {
        update();
        updateTicker();
    });
    // The clock alone (blinks, glances, breathing) needs no more than its
    // own frame rate; a change of pose follows every display frame.
    timeline_->setTimerType(Qt::PreciseTimer);
    // Qt's timers here count whole milliseconds: 34 ms is the nearest to 1/30 s that never runs faster.
    timeline_->setInterval(static_cast<int>(std::ceil(GuideMotion::frameInterval * 1000)));
    connect(timeline_, &QTimer::timeout, this, [this] {
        update();
        updateTicker();
    });
}

GuideView::~GuideView() = default;

double GuideView::now() const {
    if (motionClock_) return motionClock_();
    // The continuous clock: a hop's waits keep counting while the machine sleeps.
    timespec ts{};
    clock_gettime(CLOCK_BOOTTIME, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

void GuideView::setMotionClockForTesting(std::function<double()> seconds) { motionClock_ = std::move(seconds); }

// A negative expressionChangedAt_ means the expression has not changed yet, which counts as a
// finished fade.
double GuideView::fadeProgress(double t) const {
    if (expressionChangedAt_ < 0) return 1;
    return PillMotion::reducedFade.progress(t - expressionChangedAt_);
}

double GuideView::wallSeconds() const {
    if (wallClock_) return wallClock_();
    // The subtraction moves the count from the Unix epoch to the reference date that
    // GuideClock::secondsFor works from.
    return static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0 - 978307200.0;
}

// Without an override this asks about the whole application, not this widget's window: the clock
// keeps running while another window of the same application has the focus.
bool GuideView::sceneActive() const {
    if (sceneActiveOverride_) return *sceneActiveOverride_;
    return QGuiApplication::applicationState() == Qt::ApplicationActive;
}

bool GuideView::isAnimating() const {
    return onScreen_ && sceneActive() && environment_.guideIsShown && QuibRig::shared() &&
           drawing() == GuideDrawing::rig;
}

GuideClock GuideView::currentClock() const {
    const bool still = !isAnimating();
    // A still clock is set to second 0 as well as flagged, so it compares equal from one call to
    // the next whatever the wall time.
    return {still ? 0 : GuideClock::secondsFor(wallSeconds()), &sharedGuideSchedule(seed_), gaze_, still};
}

bool GuideView::isSettled() const {
    const double t = now();
    const bool transition = expressionChangedAt_ >= 0 &&
                            t - expressionChangedAt_ < PillMotion::reducedFade.totalDuration();
    return !transition && !body_.isMoving(t);
}

// At most one of the two timers runs. A change of pose needs only the view to be on screen, so a
// fade also finishes in an inactive application; the timeline needs isAnimating() as well. It is
// started only when idle, because starting an active QTimer begins its interval again.
void GuideView::updateTicker() {
    const double t = now();
    const bool transition = expressionChangedAt_ >= 0 &&
                            t - expressionChangedAt_ < PillMotion::reducedFade.totalDuration();
    const bool moving = onScreen_ && (transition || body_.isMoving(t));
    ticker_->setRunning(moving);
    const bool timeline = !moving && isAnimating();
    if (timeline && !timeline_->isActive())
        timeline_->start();
    else if (!timeline)
        timeline_->stop();
}

std::optional<double> GuideView::redrawInterval() const {
    if (ticker_->isRunning()) return 0.0;
    if (timeline_->isActive()) return timeline_->interval() / 1000.0;
    return std::nullopt;
}

void GuideView::setExpression(GuideExpression expression) {
    if (expression == expression_) return;
    // A change during a fade starts from the mix on screen, not from the
    // last target: the figure never jumps.
    const double t = now();
    // The old mix is scaled by what is left of the fade and the old target added by its progress,
    // so the weights still sum to 1. With rest 0.75 and listening 0.25 fading to rest, a change at
    // p = 0.5 stores rest 0.375 + 0.5 = 0.875 and listening 0.125.
    const double p = fadeProgress(t);
    std::vector<std::pair<GuideExpression, double>> from;
    auto add = [&from](GuideExpression e, double weight) {
        if (weight <= 0) return;
        for (auto& [known, w] : from)
            if (known == e) {
                w += weight;
                return;
            }
        from.emplace_back(e, weight);
    };
    if (p < 1)
        for (const auto& [e, w] : fadeFrom_) add(e, w * (1 - p));
    add(expression_, p < 1 ? p : 1);
    fadeFrom_ = std::move(from);
    expression_ = expression;
    expressionChangedAt_ = t;
    // Before the first show the body is left alone: showEvent starts it with whatever expression
    // is current by then.
    if (const auto& rig = QuibRig::shared(); rig && bodyStarted_)
        body_.begin(expression_, now(), rig->rig.canvasPixels / 2, environment_.reduceMotion);
    update();
    updateTicker();
}

void GuideView::setSoundSide(GuideSoundSide side) {
    // A new side does not fade: paintEvent uses it for the old and new expressions alike, so arms
    // and eyes switch at the next paint.
    soundSide_ = side;
    update();
}

void GuideView::setGaze(std::optional<GuideClock::UnitPoint> gaze) {
    gaze_ = gaze;
    update();
}

void GuideView::setWallClockForTesting(std::function<double()> secondsSinceReferenceDate) {
    wallClock_ = std::move(secondsSinceReferenceDate);
}

void GuideView::setSceneActiveForTesting(std::optional<bool> active) {
    sceneActiveOverride_ = active;
    updateTicker();
    update();
}

void GuideView::setEnvironment(const ViewEnvironment& environment) {
    // guideIsShown is the only part of the environment that sizeHint reads, so the layout is asked
    // again only when it changes.
    const bool resize = environment.guideIsShown != environment_.guideIsShown;
    environment_ = environment;
    if (resize) updateGeometry();
    updateTicker();
    update();
}

QSize GuideView::sizeHint() const {
    if (!environment_.guideIsShown && collapsesWhenOff_) return {0, 0};
    // Rounded up so that a fractional size is not cut off: 44.5 takes 45 pixels.
    const int side = static_cast<int>(std::ceil(size_));
    return {side, side};
}

void GuideView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    onScreen_ = true;
    // Showing the view again after it was hidden does not restart the run.
    if (!bodyStarted_) {
        bodyStarted_ = true;
        // The expression's run starts when the view is first shown.
        if (const auto& rig = QuibRig::shared())
            body_.begin(expression_, now(), rig->rig.canvasPixels / 2, environment_.reduceMotion);
    }
    updateTicker();
}

void GuideView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    onScreen_ = false;
    updateTicker();
}

bool GuideView::event(QEvent* event) {
    // Activation can change what sceneActive() answers. With both timers stopped no tick would
    // notice, so the timeline is reconsidered here.
    if (event->type() == QEvent::ApplicationStateChange || event->type() == QEvent::WindowActivate ||
        event->type() == QEvent::WindowDeactivate)
        updateTicker();
    return QWidget::event(event);
}

void GuideView::paintEvent(QPaintEvent*) {
    if (!environment_.guideIsShown) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto& rig = QuibRig::shared();
    if (!rig) return;
    if (drawing() == GuideDrawing::flat) {
        GuidePainter::paintFlat(painter, &*rig, size_);
        return;
    }
    // The plinth is painted before applyCanvas changes the painter, and before the body so that it
    // lies beneath it.
    if (GuideMetrics::hasPlinth(size_)) GuidePainter::paintPlinth(painter, rig->rig, size_, environment_);
    const double t = now();
    const GuideClock clock = currentClock();
    // The squash and clock are read once and used for every pose of this frame, so the mixed poses
    // differ only by expression.
    const double squash = body_.squash(t);
    GuideRigPose pose = GuideRigPose::make(rig->rig, clock, expression_, soundSide_, environment_.reduceMotion, squash);
    if (const double p = fadeProgress(t); p < 1 && !fadeFrom_.empty()) {
        // The poses the fade starts from, mixed by their weights.
        GuideRigPose before =
            GuideRigPose::make(rig->rig, clock, fadeFrom_.front().first, soundSide_, environment_.reduceMotion, squash);
        // Dividing each weight by the running total makes pairwise blends add up to the stored
        // mix. For 0.5, 0.25, 0.25 the second pose enters at 0.25 / 0.75 = 1/3 and the third at
        // 0.25 / 1, which leaves the first at 2/3 * 3/4 = 0.5 and the others at 0.25 each.
        double total = fadeFrom_.front().second;
        for (std::size_t i = 1; i < fadeFrom_.size(); ++i) {
            const auto& [e, w] = fadeFrom_[i];
            total += w;
            before = GuideRigPose::blend(
                before, GuideRigPose::make(rig->rig, clock, e, soundSide_, environment_.reduceMotion, squash),
                w / total);
        }
        pose = GuideRigPose::blend(before, pose, p);
    }
    GuidePainter::applyCanvas(painter, rig->rig, size_);
    GuidePainter::paintBody(painter, rig->rig, pose, body_.bounce(t));
}

} // namespace quillotte
