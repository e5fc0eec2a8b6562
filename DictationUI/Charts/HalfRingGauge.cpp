/*
 * Works out and paints a half-ring gauge with a track, a filled arc and an optional tick. The
 * layout is not stored: frame() fits a 2-to-1 box into the current widget size, geometry() turns
 * that into a centre and radius, and paintEvent() draws from them. The arc's length is an animated
 * value, and target() decides where it rests from the fraction, hasDrawn_ and reduced motion.
 */
#include "DictationUI/Charts/HalfRingGauge.h"

#include "DictationUI/Charts/GoalRingModel.h"
#include "DictationUI/Kit/AnimatedValue.h"
#include "DictationUI/Kit/HiddenAccessible.h"
#include "DictationUI/Kit/Painting.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace quillotte {

HalfRingGeometry HalfRingGeometry::make(double width, double height, double lineWidth) {
    // For 200 × 100 and a line of 20 the centre is (100, 90) and the radius 90. The stroke then
    // touches both sides and its round ends touch the bottom edge, but at the top it reaches 10
    // above the frame.
    return {{width / 2, height - lineWidth / 2}, std::min(width, 2 * height) / 2 - lineWidth / 2, lineWidth};
}

SizeF HalfRingGeometry::fitted(double offeredWidth, double offeredHeight) {
    // An offer of 300 × 100 gives 200 × 100, and 100 × 100 gives 100 × 50.
    const double w = std::min(offeredWidth, 2 * offeredHeight);
    return {w, w / 2};
}

double HalfRingGeometry::angleFor(double value) { return 180 + 180 * clampedUnit(value); }

PointF HalfRingGeometry::pointAt(double angleDegrees, double distance) const {
    const double a = angleDegrees * std::numbers::pi / 180;
    // With y pointing down, the sine is negative between 180 and 360 degrees, which puts these
    // points above the centre.
    return {centre.x + std::cos(a) * distance, centre.y + std::sin(a) * distance};
}

std::pair<PointF, PointF> HalfRingGeometry::markerLine(double marker) const {
    const double angle = angleFor(marker);
    return {pointAt(angle, radius - 0.9 * lineWidth), pointAt(angle, radius + 0.9 * lineWidth)};
}

HalfRingGauge::HalfRingGauge(double fraction, std::optional<double> marker, double lineWidth, DynamicColor tint,
                             DynamicColor track, QWidget* parent)
    : QWidget(parent), fraction_(fraction), marker_(marker), lineWidth_(lineWidth), tint_(tint), track_(track),
      shown_(std::make_unique<AnimatedValue>(0)) {
    hideFromAccessibility(*this);
    setAttribute(Qt::WA_TranslucentBackground);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    connect(shown_.get(), &AnimatedValue::changed, this, [this] { update(); });
}

HalfRingGauge::~HalfRingGauge() = default;

double HalfRingGauge::target() const {
    return hasDrawn_ || environment_.reduceMotion ? clampedUnit(fraction_) : 0;
}

// Until the gauge has been shown, target() stays 0 when motion is allowed, so the new fraction is
// kept for the first show event.
void HalfRingGauge::setFraction(double fraction) {
    fraction_ = fraction;
    if (environment_.reduceMotion) shown_->set(target());
    else shown_->animateTo(target(), ringDrawAnimation);
}

double HalfRingGauge::shownValue() const { return shown_->value(); }

QRectF HalfRingGauge::frame() const {
    // A widget's painting is clipped to its rectangle, so the half stroke that stands above the 2:1 frame gets room
    // inside it.
    const double room = lineWidth_ / 2;
    // A 200 × 110 widget with a line of 20 gives a frame of 200 × 100 starting at y = 10. Spare
    // width is split between the sides; spare height stays below.
    const SizeF s = HalfRingGeometry::fitted(width(), height() - room);
    return {(width() - s.width) / 2, room, s.width, s.height};
}

HalfRingGeometry HalfRingGauge::geometry() const {
    const QRectF f = frame();
    HalfRingGeometry g = HalfRingGeometry::make(f.width(), f.height(), lineWidth_);
    // The geometry is computed as if the frame began at 0, 0, so the centre has to be moved into
    // widget coordinates. The radius needs no change.
    g.centre = {g.centre.x + f.x(), g.centre.y + f.y()};
    return g;
}

void HalfRingGauge::finishAnimations() { shown_->finish(); }

void HalfRingGauge::showAppeared() {
    hasDrawn_ = true;
    shown_->set(target());
}

void HalfRingGauge::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (hasDrawn_) return;
    // Set before target() is read, which would otherwise return 0 and leave the arc empty.
    hasDrawn_ = true;
    if (environment_.reduceMotion) shown_->set(target());
    else shown_->animateTo(target(), ringDrawAnimation);
}

void HalfRingGauge::setEnvironment(const ViewEnvironment& environment) {
    environment_ = environment;
    if (environment.reduceMotion) shown_->set(target());
    update();
}

QSize HalfRingGauge::sizeHint() const { return {200, heightForWidth(200)}; }

// Rounded up so that a fractional height does not cut into the stroke; 200 wide with a line of 20
// gives 110.
int HalfRingGauge::heightForWidth(int width) const { return static_cast<int>(std::ceil(width / 2.0 + lineWidth_ / 2)); }

void HalfRingGauge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const HalfRingGeometry g = geometry();
    const QRectF circle(g.centre.x - g.radius, g.centre.y - g.radius, 2 * g.radius, 2 * g.radius);
    auto stroke = [&](double value, const QColor& color) {
        // Written as a negated test so that not a number stops here too. A negative value would
        // sweep the wrong way, under the ring, and a zero arc could leave a dot from its round
        // cap.
        if (!(value > 0)) return;
        QPen pen(color, lineWidth_, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
        pen.setMiterLimit(10);
        painter.setPen(pen);
        QPainterPath path;
        // Qt's angles run counter-clockwise on screen: the left end is 180,
        // and going over the top is a negative sweep.
        path.arcMoveTo(circle, 180);
        path.arcTo(circle, 180, -180 * value);
        painter.drawPath(path);
    };
    stroke(1, Painting::resolve(track_, environment_));
    stroke(shown_->value(), Painting::resolve(tint_, environment_));
    // Drawn last, so the tick lies over both the track and the arc.
    if (marker_) {
        const auto [from, to] = g.markerLine(*marker_);
        QPen pen(Painting::primary(environment_, 0.55), 2, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
        pen.setMiterLimit(10);
        painter.setPen(pen);
        painter.drawLine(Painting::toQt(from), Painting::toQt(to));
    }
}

} // namespace quillotte
