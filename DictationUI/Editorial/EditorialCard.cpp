#include "DictationUI/Editorial/EditorialCard.h"

#include "DictationUI/Kit/Painting.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace quillotte {

namespace EditorialCardWash {

Gradient gradient(const Rgba& tint, double strength) {
    return {tint.withAlpha(strength * peakOpacity), tint.withAlpha(0)};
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
    QPainterPath shape;
    shape.addRoundedRect(rect, InsightsCardStyle::cornerRadius, InsightsCardStyle::cornerRadius);
    painter.fillPath(shape, g);
}

} // namespace EditorialCardWash

EditorialCard::EditorialCard(EditorialCardVariant variant, DynamicColor tint, QWidget* parent)
    : QWidget(parent), variant_(variant), tint_(tint), layout_(new QVBoxLayout(this)) {
    setAttribute(Qt::WA_TranslucentBackground);
    const int p = static_cast<int>(InsightsCardStyle::padding);
    layout_->setContentsMargins(p, p, p, p);
    layout_->setSpacing(0);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

EditorialCard* EditorialCard::tinted(std::optional<DynamicColor> tint, QWidget* parent) {
    if (tint) return new EditorialCard(EditorialCardVariant::warm, *tint, parent);
    return new EditorialCard(EditorialCardVariant::plain, EditorialColors::color(ColorToken::brandFill), parent);
}

void EditorialCard::addContent(QWidget* widget) {
    // Content that can grow takes the card's width; the rest stands at its leading edge.
    const bool grows = widget->sizePolicy().horizontalPolicy() & QSizePolicy::GrowFlag;
    layout_->addWidget(widget, 0, grows ? Qt::Alignment() : Qt::AlignLeft);
}

void EditorialCard::setEnvironment(const ViewEnvironment& environment) {
    environment_ = environment;
    update();
}

void EditorialCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF rect(QPointF(0, 0), QSizeF(size()));
    EditorialCardWash::paint(painter, rect, variant_, tint_.resolve(environment_.colorScheme));
    QPainterPath shape;
    shape.addRoundedRect(rect, InsightsCardStyle::cornerRadius, InsightsCardStyle::cornerRadius);
    painter.fillPath(shape, Painting::resolve(ColorToken::quinaryFill, environment_));
}

} // namespace quillotte
