/*
 * Draws a short change text in a rounded capsule, with an arrow before it when the change is
 * upward. The static look turns direction, tint and environment into colours without painting, and
 * currentLook feeds it the stored values at each paint, so a new environment needs only a repaint.
 * sizeHint and paintEvent count the same paddings, arrow and font, and must change together.
 */
#include "DictationUI/Editorial/ChangePill.h"

#include "DictationUI/Design/EditorialType.h"
#include "DictationUI/Kit/Fonts.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/RoundedShapes.h"
#include "DictationUI/Kit/SymbolImage.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace quillotte {

namespace {
QFont pillFont() { return Fonts::systemFont(ChangePill::textSize, QFont::DemiBold); }
// The arrow at the small image scale: a little smaller than the text.
constexpr double arrowSide = 10;
} // namespace

ChangePill::Look ChangePill::look(bool isUp, const Rgba& tint, double fillOpacity, const ViewEnvironment& environment) {
    const Rgba base = isUp ? tint : EditorialColors::color(ColorToken::label).resolve(environment.colorScheme);
    const Rgba ink = isUp ? base : base.faded(EditorialType::quietInkOpacity(environment.increaseContrast));
    // The fill is faded from the base colour, not from the ink, so the quiet-ink opacity never
    // reaches the capsule.
    return {isUp, ink, base.faded(fillOpacity)};
}

ChangePill::ChangePill(const QString& text, bool isUp, DynamicColor tint, double fillOpacity, QWidget* parent)
    : QWidget(parent), text_(text), isUp_(isUp), tint_(tint), fillOpacity_(fillOpacity) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAccessibleName(text);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ChangePill::setEnvironment(const ViewEnvironment& environment) {
    environment_ = environment;
    update();
}

ChangePill::Look ChangePill::currentLook() const {
    return look(isUp_, tint_.resolve(environment_.colorScheme), fillOpacity_, environment_);
}

QSize ChangePill::sizeHint() const {
    const QFontMetricsF metrics(pillFont());
    double w = metrics.horizontalAdvance(text_) + 2 * horizontalPadding;
    // The arrow and its gap add 13: a text 60 wide asks for 76 without them and 89 with them.
    if (isUp_) w += arrowSide + spacing;
    const double h = std::max(metrics.height(), arrowSide) + 2 * verticalPadding;
    return {static_cast<int>(std::ceil(w)), static_cast<int>(std::ceil(h))};
}

void ChangePill::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Look l = currentLook();
    const QRectF rect(QPointF(0, 0), QSizeF(size()));
    painter.fillPath(RoundedShapes::continuous(rect, rect.height() / 2), Painting::toQColor(l.fill));
    double x = horizontalPadding;
    const QColor ink = Painting::toQColor(l.ink);
    if (l.showsArrow) {
        SymbolImage::paint(painter, QRectF(x, (height() - arrowSide) / 2, arrowSide, arrowSide), "arrow.up.right", ink);
        x += arrowSide + spacing;
    }
    painter.setFont(pillFont());
    painter.setPen(ink);
    const QFontMetricsF metrics(painter.font());
    // drawText takes the baseline, so the line box is centred first and the ascent added: at
    // height 22, with a text height of 14 and an ascent of 11, the baseline is at 15.
    painter.drawText(QPointF(x, (height() - metrics.height()) / 2 + metrics.ascent()), text_);
}

} // namespace quillotte
