/*
 * Strokes a whole ring, solid or dashed, or the part of one given by a fraction, and restores the
 * caller's painter state afterwards. Angles are QPainterPath's: 90 degrees is twelve o'clock and a
 * negative sweep runs clockwise.
 */
#include "DictationUI/Kit/RingPainter.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <cmath>

namespace quillotte::RingPainter {

void circle(QPainter& painter, const QRectF& rect, double lineWidth, const QColor& color,
            std::optional<std::array<double, 2>> dash) {
    QPen pen(color, lineWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    if (dash && lineWidth > 0) {
        // Qt measures dashes in line widths.
        pen.setDashPattern({(*dash)[0] / lineWidth, (*dash)[1] / lineWidth});
        pen.setDashOffset(0);
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    if (dash) {
        // From twelve o'clock clockwise, like the arc, so the dashes start at the top.
        QPainterPath path;
        path.arcMoveTo(rect, 90);
        path.arcTo(rect, 90, -360);
        painter.drawPath(path);
    } else {
        painter.drawEllipse(rect);
    }
    painter.restore();
}

void arc(QPainter& painter, const QRectF& rect, double lineWidth, const QColor& color, double end) {
    // Written as a negation so that NaN, for which the comparison is false, also draws nothing.
    if (!(end > 0)) return;
    QPen pen(color, lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // A closed ellipse has no ends, so no round caps overlap at the top, and an end above 1 cannot
    // sweep past a full turn.
    if (end >= 1) {
        painter.drawEllipse(rect);
    } else {
        QPainterPath path;
        path.arcMoveTo(rect, 90);
        // An end of 0.25 sweeps -90 degrees, from twelve to three o'clock; the round caps reach
        // half a line width further at both ends.
        path.arcTo(rect, 90, -360 * end);
        painter.drawPath(path);
    }
    painter.restore();
}

} // namespace quillotte::RingPainter
