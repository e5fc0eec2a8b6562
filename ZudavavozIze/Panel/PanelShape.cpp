#include "ZudavavozIze/Panel/PanelShape.h"

#include <QPainterPath>

#include <algorithm>

namespace quillotte::PanelShape {

Growth grown(const RectF& body, double arrowX, double progress) {
    if (progress >= 1) return {body, arrowX};
    const double p = std::max(progress, 0.0);
    const double tip = body.x + arrowX;
    const double width = body.width * p;
    const double height = body.height * p;
    const double x = tip - (tip - body.x) * p;
    const double y = body.bottom() - height;
    return {{x, y, width, height}, tip - x};
}

double cornerRadiusFor(const RectF& body) {
    return std::max(0.0, std::min({cornerRadius, body.width / 2, body.height / 2}));
}

QPainterPath outline(const Growth& g, double viewHeight) {
    const double r = cornerRadiusFor(g.body);
    const double tip = g.body.x + g.arrowX;
    const double top = g.body.bottom();
    const double minX = g.body.x, maxX = g.body.right(), minY = g.body.y;
    // y-up points turned over for Qt.
    auto p = [viewHeight](double x, double y) { return QPointF(x, viewHeight - y); };
    QPainterPath path;
    path.moveTo(p(minX + r, top));
    path.lineTo(p(tip - arrowHalfBase, top));
    path.lineTo(p(tip, top + arrowHeight));
    path.lineTo(p(tip + arrowHalfBase, top));
    path.lineTo(p(maxX - r, top));
    path.quadTo(p(maxX, top), p(maxX, top - r));
    path.lineTo(p(maxX, minY + r));
    path.quadTo(p(maxX, minY), p(maxX - r, minY));
    path.lineTo(p(minX + r, minY));
    path.quadTo(p(minX, minY), p(minX, minY + r));
    path.lineTo(p(minX, top - r));
    path.quadTo(p(minX, top), p(minX + r, top));
    path.closeSubpath();
    return path;
}

} // namespace quillotte::PanelShape
