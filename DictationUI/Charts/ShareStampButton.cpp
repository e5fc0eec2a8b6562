/*
 * Paints two round marks: a pressable stamp with a share symbol above a word, and a disc with a
 * symbol and an overlapping badge. On the stamp, pressing and releasing both lead to
 * pressChanged(), which drives an animated scale and opacity that paintEvent() applies about the
 * centre. On the mark, a changed bounce count sends one animated lift up, and the lift's own
 * change handler sends it back down. The metric helpers at the top supply the sizes for both.
 */
#include "DictationUI/Charts/ShareStampButton.h"

#include "DictationUI/Kit/AnimatedValue.h"
#include "DictationUI/Kit/Fonts.h"
#include "DictationUI/Kit/HiddenAccessible.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/SymbolImage.h"
#include "DictationUI/Motion/PillMotion.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace quillotte {

double StampMetrics::symbolSize(double diameter, bool follows) { return follows ? 0.3 * diameter : 17; }
double StampMetrics::wordSize(double diameter, bool follows) { return follows ? std::max(0.16 * diameter, 10.0) : 10; }
// Reduced motion removes the shrinking, but pressedOpacity() still dims the stamp, so a press
// stays visible.
double StampMetrics::pressedScale(bool isPressed, bool reduceMotion) { return isPressed && !reduceMotion ? 0.92 : 1; }
double StampMetrics::pressedOpacity(bool isPressed) { return isPressed ? 0.85 : 1; }

PersonaMetrics PersonaMetrics::make(double size) {
    // The values are matched to the fields by position, so their order must follow the
    // declaration. A size of 50 gives 52, 50, 18, 1, 22 and 8.
    return {1.04 * size, size, 0.36 * size, 0.02 * size, 0.44 * size, 0.16 * size};
}

// Without a mark tint of its own, the inner ring takes the main tint.
ShareStampButton::ShareStampButton(DynamicColor tint, std::optional<DynamicColor> markTint,
                                   const QString& accessibilityLabel, double diameter, double fillOpacity,
                                   double strokeOpacity, bool typeFollowsDiameter, QWidget* parent)
    : QAbstractButton(parent), tint_(tint), markTint_(markTint.value_or(tint)), diameter_(diameter),
      fillOpacity_(fillOpacity), strokeOpacity_(strokeOpacity), typeFollows_(typeFollowsDiameter),
      scale_(std::make_unique<AnimatedValue>(1)), opacity_(std::make_unique<AnimatedValue>(1)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(accessibilityLabel);
    connect(scale_.get(), &AnimatedValue::changed, this, [this] { update(); });
    connect(opacity_.get(), &AnimatedValue::changed, this, [this] { update(); });
    connect(this, &QAbstractButton::pressed, this, [this] { pressChanged(); });
    // Qt also emits released when the pointer is dragged off the button while held, so the stamp
    // recovers then as well.
    connect(this, &QAbstractButton::released, this, [this] { pressChanged(); });
}

ShareStampButton::~ShareStampButton() = default;

void ShareStampButton::pressChanged() {
    // The state is read from isDown() and not passed in, which lets one handler serve both
    // signals.
    const double scale = StampMetrics::pressedScale(isDown(), environment_.reduceMotion);
    const double opacity = StampMetrics::pressedOpacity(isDown());
    if (environment_.reduceMotion) {
        scale_->set(scale);
        opacity_->set(opacity);
    } else {
        scale_->animateTo(scale, PillMotion::pressSpring);
        opacity_->animateTo(opacity, PillMotion::pressSpring);
    }
    update();
}

double ShareStampButton::pressScale() const { return scale_->value(); }
double ShareStampButton::pressOpacity() const { return opacity_->value(); }

void ShareStampButton::finishAnimations() {
    scale_->finish();
    opacity_->finish();
}

void ShareStampButton::seekAnimationsForTesting(double seconds) {
    scale_->seekForTesting(seconds);
    opacity_->seekForTesting(seconds);
}

void ShareStampButton::setEnvironment(const ViewEnvironment& environment) {
    // A press already under way is not recomputed: a change of reduced motion takes effect at the
    // next press or release, while colours change with this repaint.
    environment_ = environment;
    update();
}

QSize ShareStampButton::sizeHint() const {
    const int d = static_cast<int>(std::ceil(diameter_));
    return {d, d};
}

// Limits clicks to the disc, leaving out the corners of the square widget. Half a point moves the
// test to the pixel's middle: at diameter 72, pixel (0, 36) is about 35.5 from the centre and
// hits, while (0, 0) is about 50.2 away and misses. The press scale is left out, so the target
// does not shrink under the pointer.
bool ShareStampButton::hitButton(const QPoint& position) const {
    const QPointF c(width() / 2.0, height() / 2.0);
    const QPointF d = QPointF(position) + QPointF(0.5, 0.5) - c;
    return std::hypot(d.x(), d.y()) <= diameter_ / 2;
}

void ShareStampButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(pressOpacity());
    const QPointF c(width() / 2.0, height() / 2.0);
    painter.translate(c);
    painter.scale(scale_->value(), scale_->value());
    painter.translate(-c);
    const QRectF disc(c.x() - diameter_ / 2, c.y() - diameter_ / 2, diameter_, diameter_);
    const Rgba tint = tint_.resolve(environment_.colorScheme);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Painting::toQColor(tint.faded(fillOpacity_)));
    painter.drawEllipse(disc);
    // The ring, stroked inside its bounds, 2 points in from the rim.
    const double inset = StampMetrics::ringInset + StampMetrics::ringWidth / 2;
    QPen ring(Painting::toQColor(markTint_.resolve(environment_.colorScheme).faded(strokeOpacity_)),
              StampMetrics::ringWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    ring.setMiterLimit(10);
    painter.setPen(ring);
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(disc.adjusted(inset, inset, -inset, -inset));

    const QColor ink = Painting::toQColor(tint);
    const double symbol = StampMetrics::symbolSize(diameter_, typeFollows_);
    QFont word = Fonts::systemFont(StampMetrics::wordSize(diameter_, typeFollows_), QFont::Bold);
    word.setCapitalization(QFont::SmallCaps);
    word.setLetterSpacing(QFont::AbsoluteSpacing, StampMetrics::wordTracking);
    const QFontMetricsF metrics(word);
    // The word is translated, so its width is measured below and not assumed; a longer word stays
    // centred.
    const QString text = QCoreApplication::translate("ShareStampButton", "share");
    const double symbolSide = SymbolImage::sizeFor(symbol).height();
    // Symbol, 1-point gap and text line are centred as one column. With a symbol of 20 and a line
    // of 14 the total is 35, so the column starts 17.5 above the centre.
    const double total = symbolSide + 1 + metrics.height();
    const double top = c.y() - total / 2;
    SymbolImage::paint(painter, QRectF(c.x() - symbolSide / 2, top - 1, symbolSide, symbolSide), "square.and.arrow.up", ink);
    painter.setFont(word);
    painter.setPen(ink);
    // Text drawn at a point is placed by its baseline, hence the ascent added to the line's top.
    painter.drawText(QPointF(c.x() - metrics.horizontalAdvance(text) / 2, top + symbolSide + 1 + metrics.ascent()), text);
}

// The starting bounce count is stored as already seen, so a new mark stands still until
// setBounce() brings a different one.
PersonaMark::PersonaMark(std::string primarySymbol, std::string secondarySymbol, DynamicColor tint, double size,
                         std::int64_t bounce, QWidget* parent)
    : QWidget(parent), primary_(std::move(primarySymbol)), secondary_(std::move(secondarySymbol)), tint_(tint),
      metrics_(PersonaMetrics::make(size)), bounce_(bounce), lift_(std::make_unique<AnimatedValue>(0)) {
    hideFromAccessibility(*this);
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(lift_.get(), &AnimatedValue::changed, this, [this] {
        // Qt has no symbol effects: the bounce is the symbol growing and straight back, ending where it began.
        if (lift_->value() >= 0.999 && lift_->target() == 1) lift_->animateTo(0, PillMotion::shortSpring);
        update();
    });
}

PersonaMark::~PersonaMark() = default;

void PersonaMark::setBounce(std::int64_t bounce) {
    // Any different count causes a bounce, whether higher or lower; repeating the same one does
    // nothing.
    if (bounce == bounce_) return;
    bounce_ = bounce;
    if (environment_.reduceMotion) {
        // A hundred times the normal speed: nothing to see.
        lift_->set(0);
        return;
    }
    // This starts the upward half; the change handler set up in the constructor adds the way back.
    lift_->animateTo(1, Animation::easeOut(0.12));
}

// At full lift the symbol is 1.18 times its size, halfway 1.09.
double PersonaMark::symbolScale() const { return 1 + 0.18 * lift_->value(); }
bool PersonaMark::isBouncing() const { return lift_->isAnimating(); }

void PersonaMark::finishAnimations() {
    lift_->finish();
    // Finishing a rise may end at 1 or start the return, so the lift is then put to rest at 0
    // explicitly.
    lift_->set(0);
}

void PersonaMark::setEnvironment(const ViewEnvironment& environment) {
    environment_ = environment;
    update();
}

QSize PersonaMark::sizeHint() const {
    // The frame is slightly larger than the disc to hold the badge. At size 50 the badge runs from
    // 33 to 51, past the disc's 50 but within the frame's 52.
    const int s = static_cast<int>(std::ceil(metrics_.frame));
    return {s, s};
}

void PersonaMark::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Rgba tint = tint_.resolve(environment_.colorScheme);
    // The disc sits at the top-left corner and is not centred, which leaves the spare room at the
    // lower right for the badge.
    const QRectF disc(0, 0, metrics_.disc, metrics_.disc);
    QLinearGradient wash(disc.topLeft(), disc.bottomRight());
    wash.setColorAt(0, Painting::toQColor(tint.faded(0.22)));
    wash.setColorAt(1, Painting::toQColor(tint.faded(0.10)));
    painter.setPen(Qt::NoPen);
    painter.setBrush(wash);
    painter.drawEllipse(disc);
    const QColor ink = Painting::toQColor(tint);
    // The lift enlarges just this symbol; disc and badge keep their size. At size 50 the box is
    // 27.5 at rest and 32.45 at full lift.
    const double s = metrics_.primarySymbol * 1.25 * symbolScale();
    SymbolImage::paint(painter, QRectF(disc.center().x() - s / 2, disc.center().y() - s / 2, s, s), primary_, ink);
    // The badge overlaps the disc's lower-right rim.
    const double b = metrics_.badge;
    const QRectF badge(metrics_.disc - b + metrics_.badgeOffset, metrics_.disc - b + metrics_.badgeOffset, b, b);
    painter.setBrush(Painting::resolve(ColorToken::quinaryFill, environment_));
    painter.drawEllipse(badge);
    // The tint is laid over the neutral fill as a second coat, so both colours contribute to the
    // badge.
    painter.setBrush(Painting::toQColor(tint.faded(0.18)));
    painter.drawEllipse(badge);
    const double t = metrics_.secondarySymbol * 1.25;
    SymbolImage::paint(painter, QRectF(badge.center().x() - t / 2, badge.center().y() - t / 2, t, t), secondary_, ink);
}

} // namespace quillotte
