/*
 * Paints its source through a pixmap that is scaled, shifted and faded. setPose stores the pose
 * and switches the effect on or off to suit, and draw reads it at the next repaint.
 */
#include "DictationUI/Kit/PoseEffect.h"

#include <QPainter>

namespace quillotte {

PoseEffect::PoseEffect(QObject* parent) : QGraphicsEffect(parent) { setEnabled(false); }

void PoseEffect::setPose(const DrawnPose& pose) {
    if (pose == pose_) return;
    pose_ = pose;
    // At rest the widget is drawn straight, without a picture of it first.
    setEnabled(!(pose_ == DrawnPose{}));
    update();
}

void PoseEffect::draw(QPainter* painter) {
    if (pose_ == DrawnPose{}) {
        drawSource(painter);
        return;
    }
    if (pose_.opacity <= 0) return;
    QPoint offset;
    const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
    if (pixmap.isNull()) return;
    const QPointF centre = sourceBoundingRect(Qt::LogicalCoordinates).center();
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setOpacity(painter->opacity() * pose_.opacity);
    // These apply to the pixmap last call first, so the drop is not scaled. With scale 0.5, drop
    // 10 and centre (50, 20), the point (70, 20) lands at (60, 30).
    painter->translate(centre + QPointF(0, pose_.drop));
    painter->scale(pose_.scale, pose_.scale);
    painter->translate(-centre);
    painter->drawPixmap(offset, pixmap);
    painter->restore();
}

} // namespace quillotte
