#include "DictationUI/Kit/RoundedShapes.h"

#include <algorithm>

namespace quillotte {

QPainterPath RoundedShapes::continuous(const QRectF& rect, double radius) {
    // Each corner is one cubic whose control points sit nearer the corner
    // than a circular arc's (0.552), and starts further along the edge, so
    // the curvature grows smoothly from the straight edge.
    const QRectF r = rect.normalized();
    const double span = std::min({cornerSpan(radius), r.width() / 2, r.height() / 2});
    const double pull = span * 0.64;
    QPainterPath path;
    path.moveTo(r.left() + span, r.top());
    path.lineTo(r.right() - span, r.top());
    path.cubicTo(r.right() - span + pull, r.top(), r.right(), r.top() + span - pull, r.right(), r.top() + span);
    path.lineTo(r.right(), r.bottom() - span);
    path.cubicTo(r.right(), r.bottom() - span + pull, r.right() - span + pull, r.bottom(), r.right() - span,
                 r.bottom());
    path.lineTo(r.left() + span, r.bottom());
    path.cubicTo(r.left() + span - pull, r.bottom(), r.left(), r.bottom() - span + pull, r.left(), r.bottom() - span);
    path.lineTo(r.left(), r.top() + span);
    path.cubicTo(r.left(), r.top() + span - pull, r.left() + span - pull, r.top(), r.left() + span, r.top());
    path.closeSubpath();
    return path;
}

} // namespace quillotte
