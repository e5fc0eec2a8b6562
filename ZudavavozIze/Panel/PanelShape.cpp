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
    // Each corner is a quarter circle of radius r, from the edge it leaves to
    // the one it joins; Qt's angles turn anticlockwise on screen. The square
    // has the corner's circle in it, `corner` its top-left point on screen.
    QPainterPath path;
    auto corner = [&](QPointF topLeft, double startAngle) {
        if (r > 0) path.arcTo(QRectF(topLeft, QSizeF(2 * r, 2 * r)), startAngle, -90);
    };
    path.moveTo(p(minX + r, top));
    path.lineTo(p(tip - arrowHalfBase, top));
    path.lineTo(p(tip, top + arrowHeight));
    path.lineTo(p(tip + arrowHalfBase, top));
    path.lineTo(p(maxX - r, top));
    corner(p(maxX - 2 * r, top), 90);
    path.lineTo(p(maxX, minY + r));
    corner(p(maxX - 2 * r, minY + 2 * r), 0);
    path.lineTo(p(minX + r, minY));
    corner(p(minX, minY + 2 * r), 270);
    path.lineTo(p(minX, top - r));
    corner(p(minX, top), 180);
    path.closeSubpath();
    return path;
}

} // namespace quillotte::PanelShape
