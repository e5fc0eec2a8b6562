/*
 * Paints the quiet and the prominent button and runs their fades. The base class keeps the title,
 * the environment and a hover value from 0 to 1; each change of that value asks for a repaint, and
 * paintEvent turns it, with the pressed and enabled states, into opacities through look. The quiet
 * button adds a second value for label changes, running from 0 to 1 and resting at 1. It also
 * narrows clicks and hover to its capsule, so painting and hit testing must use the same shape.
 */
#include "DictationUI/Editorial/EditorialButtons.h"

#include "DictationUI/Kit/AnimatedValue.h"
#include "DictationUI/Kit/BorderedButton.h"
#include "DictationUI/Kit/Fonts.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/RoundedShapes.h"
#include "DictationUI/Kit/SymbolImage.h"
#include "DictationUI/Motion/PillMotion.h"

#include <QEnterEvent>
#include <QFontMetricsF>
#include <QHoverEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace quillotte {

namespace {
QFont quietFont() { return Fonts::systemFont(12, QFont::DemiBold); }
QFont prominentFont() { return Fonts::systemFont(13, QFont::DemiBold); }
constexpr double quietSymbolGap = 4;
} // namespace

// The hover value is clamped, so an animation passing its target cannot push the fill out of
// range. Halfway, the fill is 0.25 + 0.75 * 0.5 = 0.625. A button both pressed and disabled gets
// 0.6.
EditorialButtonLook EditorialButtonLook::quiet(bool isPressed, bool isEnabled, double hover) {
    const double opacity = isPressed ? 0.6 : (isEnabled ? 1.0 : 0.4);
    return {opacity, 0.25 + (1 - 0.25) * std::clamp(hover, 0.0, 1.0)};
}

// Hovering lowers the fill here instead of raising it: halfway it is 1 - 0.12 * 0.5 = 0.94.
EditorialButtonLook EditorialButtonLook::prominent(bool isPressed, bool isEnabled, double hover) {
    const double opacity = isPressed ? 0.75 : (isEnabled ? 1.0 : 0.4);
    return {opacity, 1 - (1 - 0.88) * std::clamp(hover, 0.0, 1.0)};
}

EditorialButton::EditorialButton(const QString& title, QWidget* parent)
    : QAbstractButton(parent), title_(title), hover_(std::make_unique<AnimatedValue>(0)) {
    // Not QAbstractButton::setText, which would read an ampersand as a shortcut mark.
    setAccessibleName(title);
    // Makes Qt send the HoverMove events that QuietButton::event relies on.
    setAttribute(Qt::WA_Hover);
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(hover_.get(), &AnimatedValue::changed, this, [this] { update(); });
    connect(this, &QAbstractButton::pressed, this, [this] { update(); });
    connect(this, &QAbstractButton::released, this, [this] { update(); });
}

void EditorialButton::setTitle(const QString& title) {
    if (title == title_) return;
    title_ = title;
    setAccessibleName(title);
    updateGeometry();
    update();
}

void QuietButton::setSymbol(std::string symbol) {
    symbol_ = std::move(symbol);
    updateGeometry();
    update();
}

// Defined here because AnimatedValue is only declared in the header, and the unique_ptr needs the
// full type to delete it.
EditorialButton::~EditorialButton() = default;

void EditorialButton::setEnvironment(const ViewEnvironment& environment) {
    environment_ = environment;
    update();
}

double EditorialButton::hoverProgress() const { return hover_->value(); }

void EditorialButton::finishAnimations() { hover_->finish(); }

void EditorialButton::enterEvent(QEnterEvent* event) {
    QAbstractButton::enterEvent(event);
    setHovered(true);
}

void EditorialButton::leaveEvent(QEvent* event) {
    QAbstractButton::leaveEvent(event);
    setHovered(false);
}

// hovered_ changes at once, while the drawn value may still be fading towards it.
void EditorialButton::setHovered(bool hovered) {
    hovered_ = hovered;
    const double target = hovered ? 1 : 0;
    if (environment_.reduceMotion) hover_->set(target);
    else hover_->animateTo(target, PillMotion::quickFade);
}

// The label value starts at 1, so a new button paints only its own label and never the empty
// previous one.
QuietButton::QuietButton(const QString& title, bool isDestructive, std::string symbol, QWidget* parent)
    : EditorialButton(title, parent), destructive_(isDestructive), symbol_(std::move(symbol)),
      change_(std::make_unique<AnimatedValue>(1)) {
    connect(change_.get(), &AnimatedValue::changed, this, [this] { update(); });
}

QuietButton::~QuietButton() = default;

// Does nothing when both title and symbol are unchanged, which leaves a running change to finish.
void QuietButton::setLabel(const QString& title, std::string symbol, const std::optional<Animation>& animation) {
    if (title == this->title() && symbol == symbol_) return;
    if (animation) {
        // The old label must be saved before the new one is stored below. If a change is still
        // running, the label that was coming in becomes the one going out, and the progress starts
        // again from 0.
        previousTitle_ = this->title();
        previousSymbol_ = symbol_;
        change_->set(0);
        change_->animateTo(1, *animation);
    } else {
        change_->set(1);
    }
    symbol_ = std::move(symbol);
    setTitle(title);
    // setTitle returns early when the title is the same, so a change of symbol alone needs these
    // two calls to be measured and drawn.
    updateGeometry();
    update();
}

bool QuietButton::isChangingLabel() const { return change_->isAnimating(); }

double QuietButton::labelChangeProgress() const { return change_->value(); }

void QuietButton::finishAnimations() {
    EditorialButton::finishAnimations();
    change_->finish();
}

EditorialButtonLook QuietButton::look() const { return EditorialButtonLook::quiet(isDown(), isEnabled(), hoverProgress()); }

// Only the current label is measured, so during a change the button already asks for the new
// label's width.
QSize QuietButton::sizeHint() const {
    const QFontMetricsF metrics(quietFont());
    double w = metrics.horizontalAdvance(title()) + 2 * 8;
    if (!symbol_.empty()) w += SymbolImage::sizeFor(12).width() + quietSymbolGap;
    return {static_cast<int>(std::ceil(w)), static_cast<int>(std::ceil(metrics.height() + 2 * 4))};
}

double QuietButton::baselineAt(int height) {
    const QFontMetricsF metrics(quietFont());
    return (height - metrics.height()) / 2 + metrics.ascent();
}

bool QuietButton::hitButton(const QPoint& position) const {
    const QPainterPath capsule = RoundedShapes::continuous(QRectF(rect()), height() / 2.0);
    // Tests the centre of the pixel rather than its corner: position (0, 0) is tested at (0.5,
    // 0.5), which lies outside the rounded end of a button of ordinary height.
    return capsule.contains(QPointF(position) + QPointF(0.5, 0.5));
}

void QuietButton::enterEvent(QEnterEvent* event) {
    // Goes past EditorialButton::enterEvent, which would count the pointer as over the button even
    // in the clear corners.
    QAbstractButton::enterEvent(event);
    setHovered(hitButton(event->position().toPoint()));
}

bool QuietButton::event(QEvent* event) {
    if (event->type() == QEvent::HoverMove) {
        const bool inside = hitButton(static_cast<QHoverEvent*>(event)->position().toPoint());
        // Acts only when the pointer crosses the capsule's edge, so moves within it do not start
        // the fade again.
        if (inside != isHovered()) setHovered(inside);
    }
    return EditorialButton::event(event);
}

void QuietButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const EditorialButtonLook l = look();
    painter.setOpacity(l.opacity);
    const QPainterPath capsule = RoundedShapes::continuous(QRectF(rect()), height() / 2.0);
    // The capsule takes the inherited style, never the destructive red.
    QColor fill = Painting::resolve(ColorToken::quaternaryLabel, environment_);
    // Multiplies the colour's own alpha instead of replacing it, so a translucent fill stays
    // translucent at full hover.
    fill.setAlphaF(fill.alphaF() * static_cast<float>(l.fillOpacity));
    painter.fillPath(capsule, fill);
    const QColor ink = destructive_ ? Painting::resolve(ColorToken::systemRed, environment_) : Painting::primary(environment_);
    // A spring may pass its target; the label never grows past its size.
    const double p = std::clamp(change_->value(), 0.0, 1.0);
    if (p < 1) {
        // At p = 0.25 the old label has 0.75 of the opacity and its symbol 0.875 of its size; the
        // new one has 0.25 and 0.625. paintLabel sets the painter's opacity outright, so the
        // button's own opacity is multiplied in here.
        paintLabel(painter, ink, previousTitle_, previousSymbol_, 1 - 0.5 * p, l.opacity * (1 - p));
        paintLabel(painter, ink, title(), symbol_, 0.5 + 0.5 * p, l.opacity * p);
    } else {
        paintLabel(painter, ink, title(), symbol_, 1, l.opacity);
    }
}

void QuietButton::paintLabel(QPainter& painter, const QColor& ink, const QString& title, const std::string& symbol,
                             double symbolScale, double opacity) {
    painter.setOpacity(opacity);
    double x = 8;
    if (!symbol.empty()) {
        const QSizeF full = SymbolImage::sizeFor(12);
        const QSizeF s = full * symbolScale;
        SymbolImage::paint(
            painter, QRectF(x + (full.width() - s.width()) / 2, (height() - s.height()) / 2, s.width(), s.height()),
            symbol, ink);
        x += full.width() + quietSymbolGap;
    }
    painter.setFont(quietFont());
    painter.setPen(ink);
    painter.drawText(QPointF(x, baselineAt(height())), title);
}

EditorialProminentButton::EditorialProminentButton(const QString& title, QWidget* parent) : EditorialButton(title, parent) {}

EditorialButtonLook EditorialProminentButton::look() const {
    return EditorialButtonLook::prominent(isDown(), isEnabled(), hoverProgress());
}

QSize EditorialProminentButton::sizeHint() const {
    const QFontMetricsF metrics(prominentFont());
    return {static_cast<int>(std::ceil(metrics.horizontalAdvance(title()) + 2 * ButtonMetrics::labelPadding)),
            static_cast<int>(std::ceil(metrics.height() + 2 * 7))};
}

void EditorialProminentButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const EditorialButtonLook l = look();
    painter.setOpacity(l.opacity);
    const QPainterPath shape = RoundedShapes::continuous(QRectF(rect()), 7);
    QColor fill = Painting::resolve(ColorToken::brandFill, environment_);
    fill.setAlphaF(fill.alphaF() * static_cast<float>(l.fillOpacity));
    painter.fillPath(shape, fill);
    painter.setFont(prominentFont());
    painter.setPen(Painting::resolve(ColorToken::onBrand, environment_));
    const QFontMetricsF metrics(painter.font());
    const double w = metrics.horizontalAdvance(title());
    // A title wider than the button runs over both sides equally: 120 in a width of 100 starts at
    // -10.
    painter.drawText(QPointF((width() - w) / 2, (height() - metrics.height()) / 2 + metrics.ascent()), title());
}

} // namespace quillotte
