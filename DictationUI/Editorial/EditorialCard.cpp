/*
 * Paints a rounded card in two layers, an optional tinted wash and the panel fill, and moves the
 * wash from one tint to another. The wash functions hold no state; the card keeps the starting
 * tint and a progress value that runs from 0 to 1. A progress change asks for a repaint, and the
 * paint derives the tint from that progress, so no blended colour is stored.
 */
#include "DictationUI/Editorial/EditorialCard.h"

#include "DictationUI/Kit/AnimatedValue.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/RoundedShapes.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

namespace quillotte {

namespace EditorialCardWash {

Gradient gradient(const Rgba& tint, double strength) {
    // Both ends share the tint's colour and differ in alpha alone: strength 0.5 gives 0.05 at the
    // top and 0 at the bottom.
    return {tint.withAlpha(strength * peakOpacity), tint.withAlpha(0)};
}

Rgba blend(const Rgba& from, const Rgba& to, double progress) {
    // Progress outside 0 to 1 is held at the nearer end colour. Red going from 0.2 to 0.6 at
    // progress 0.25 gives 0.2 + 0.4 × 0.25 = 0.3.
    const double p = std::clamp(progress, 0.0, 1.0);
    const auto mix = [p](double a, double b) { return a + (b - a) * p; };
    return {mix(from.red, to.red), mix(from.green, to.green), mix(from.blue, to.blue), mix(from.alpha, to.alpha)};
}

std::optional<Gradient> fill(EditorialCardVariant variant, const Rgba& tint) {
    if (variant == EditorialCardVariant::plain) return std::nullopt;
    return gradient(tint, 1);
}

void paint(QPainter& painter, const QRectF& rect, EditorialCardVariant variant, const Rgba& tint) {
    const auto wash = fill(variant, tint);
    if (!wash) return;
    QLinearGradient g(rect.topLeft(), rect.bottomLeft());
    g.setColorAt(0, Painting::toQColor(wash->top));
    g.setColorAt(1, Painting::toQColor(wash->bottom));
    painter.fillPath(RoundedShapes::continuous(rect, InsightsCardStyle::cornerRadius), g);
}

} // namespace EditorialCardWash

EditorialCard::EditorialCard(EditorialCardVariant variant, DynamicColor tint, QWidget* parent)
    : QWidget(parent), variant_(variant), tint_(tint), layout_(new QVBoxLayout(this)),
      tintChange_(new AnimatedValue(1, this)) {
    connect(tintChange_, &AnimatedValue::changed, this, [this] { update(); });
    setAttribute(Qt::WA_TranslucentBackground);
    const int p = static_cast<int>(InsightsCardStyle::padding);
    layout_->setContentsMargins(p, p, p, p);
    layout_->setSpacing(0);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

EditorialCard* EditorialCard::tinted(std::optional<DynamicColor> tint, QWidget* parent) {
    if (tint) return new EditorialCard(EditorialCardVariant::warm, *tint, parent);
    // The constructor needs a tint, but fill gives a plain card no wash, so this colour is not
    // painted.
    return new EditorialCard(EditorialCardVariant::plain, EditorialColors::color(ColorToken::brandFill), parent);
}

void EditorialCard::addContent(QWidget* widget) {
    // Content that can grow takes the card's width; the rest stands at its leading edge.
    const bool grows = widget->sizePolicy().horizontalPolicy() & QSizePolicy::GrowFlag;
    layout_->addWidget(widget, 0, grows ? Qt::Alignment() : Qt::AlignLeft);
}

// The own tint is resolved on every call, so a new colour scheme takes effect even halfway through
// a change.
Rgba EditorialCard::shownTint() const {
    const Rgba own = tint_.resolve(environment_.colorScheme);
    return tintChange_->value() < 1 ? EditorialCardWash::blend(tintFrom_, own, tintChange_->value()) : own;
}

void EditorialCard::animateTintFrom(const Rgba& from, const Animation& animation) {
    if (from == tint_.resolve(environment_.colorScheme)) return;
    // Stored before the progress drops to 0, since from then on shownTint blends from it.
    tintFrom_ = from;
    tintChange_->set(0);
    tintChange_->animateTo(1, animation);
}

bool EditorialCard::isChangingTint() const { return tintChange_->isAnimating(); }

void EditorialCard::finishTintChange() { tintChange_->finish(); }

void EditorialCard::seekTintChangeForTesting(double seconds) { tintChange_->seekForTesting(seconds); }

void EditorialCard::setEnvironment(const ViewEnvironment& environment) {
    environment_ = environment;
    update();
}

void EditorialCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF rect(QPointF(0, 0), QSizeF(size()));
    // The wash goes under the fill, both cut to the same shape so that their edges meet.
    EditorialCardWash::paint(painter, rect, variant_, shownTint());
    painter.fillPath(RoundedShapes::continuous(rect, InsightsCardStyle::cornerRadius),
                     Painting::resolve(ColorToken::quinaryFill, environment_));
}

} // namespace quillotte
