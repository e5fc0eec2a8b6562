/*
 * A capsule-shaped button that paints itself entirely, with the shape and fill opacity borrowed
 * from KindMarkMenuLabel so that the two match. The metrics drive everything: setMetrics fixes the
 * widget's size from them, while hitButton and paintEvent rebuild the same capsule from them.
 * Hover and environment changes only store their state and ask for a repaint, and paintEvent reads
 * that state.
 */
#include "DictationUI/Kinds/EyebrowActionLabel.h"

#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/SymbolImage.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace quillotte {

EyebrowActionLabel::EyebrowActionLabel(std::string systemImage, const QString& accessibilityLabel,
                                       KindMarkMenuLabel::Metrics metrics, QWidget* parent)
    : QToolButton(parent), systemImage_(std::move(systemImage)), metrics_(metrics) {
    setAccessibleName(accessibilityLabel);
    setMetrics(metrics_);
}

void EyebrowActionLabel::setMetrics(const KindMarkMenuLabel::Metrics& metrics) {
    metrics_ = metrics;
    // The widget is rounded up to whole pixels, while painting and hit testing keep the exact
    // width and height, so the capsule is not cut off.
    setFixedSize(static_cast<int>(std::ceil(width(metrics_))), static_cast<int>(std::ceil(metrics_.height)));
    update();
}

bool EyebrowActionLabel::hitButton(const QPoint& position) const {
    // Adding half a pixel tests the pixel's centre rather than its top left corner.
    return KindMarkMenuLabel::capsule(width(metrics_), metrics_.height).contains(QPointF(position) + QPointF(0.5, 0.5));
}

double EyebrowActionLabel::width(const KindMarkMenuLabel::Metrics& metrics) {
    return metrics.markSize + 2 * metrics.leadingPadding;
}

void EyebrowActionLabel::setEnvironment(const ViewEnvironment& environment) {
    environment_ = environment;
    update();
}

QSize EyebrowActionLabel::sizeHint() const { return size(); }

void EyebrowActionLabel::enterEvent(QEnterEvent* event) {
    hovering_ = true;
    update();
    QToolButton::enterEvent(event);
}

void EyebrowActionLabel::leaveEvent(QEvent* event) {
    hovering_ = false;
    update();
    QToolButton::leaveEvent(event);
}

void EyebrowActionLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(0, 0, width(metrics_), metrics_.height);
    painter.setPen(Qt::NoPen);
    painter.setBrush(
        Painting::primary(environment_, KindMarkMenuLabel::fillOpacity(environment_.colorScheme, hovering_)));
    painter.drawPath(KindMarkMenuLabel::capsule(bounds.width(), bounds.height()));
    // Centres the symbol in the mark's square: with a mark of 20 and a padding of 6 the side is 16
    // and the symbol starts at x = 8.
    const double side = symbolSize(metrics_);
    const QRectF symbol(metrics_.leadingPadding + (metrics_.markSize - side) / 2, (metrics_.height - side) / 2, side,
                        side);
    SymbolImage::paint(painter, symbol, systemImage_, Painting::primary(environment_));
}

} // namespace quillotte
