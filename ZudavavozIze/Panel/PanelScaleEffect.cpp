/*
 * Draws the widget shrunk towards a point on its top edge, from a pixmap of it; a setter that
 * changes a value asks for a repaint.
 */
#include "ZudavavozIze/Panel/PanelScaleEffect.h"

#include <QPainter>

#include <algorithm>

namespace quillotte {

void PanelScaleEffect::setScale(double scale) {
    scale = std::clamp(scale, 0.0, 1.0);
    if (scale == scale_) return;
    scale_ = scale;
    update();
}

void PanelScaleEffect::setAnchorUnitX(double unitX) {
    unitX = std::clamp(unitX, 0.0, 1.0);
    if (unitX == anchorUnitX_) return;
    anchorUnitX_ = unitX;
    update();
}

void PanelScaleEffect::draw(QPainter* painter) {
    if (scale_ >= 1) {
        drawSource(painter);
        return;
    }
    QPoint offset;
    const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
    if (pixmap.isNull()) return;
    const QRectF bounds = sourceBoundingRect(Qt::LogicalCoordinates);
    const QPointF anchor(bounds.left() + bounds.width() * anchorUnitX_, bounds.top());
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    // Moving to the anchor, scaling and moving back keeps the anchor in place: with the anchor at
    // x 100 and a scale of 0.5, x 300 lands on 200.
    painter->translate(anchor);
    painter->scale(scale_, scale_);
    painter->translate(-anchor);
    painter->drawPixmap(offset, pixmap);
    painter->restore();
}

} // namespace quillotte
