#pragma once

#include <QColor>
#include <QRectF>

#include <array>
#include <optional>

class QPainter;

namespace quillotte {

// Strokes of a circle that fills a rectangle, the line centred on the
// circle's outline (half of it outside the rectangle), as the rings and
// gauges draw them.
namespace RingPainter {

// The whole circle, butt caps, solid or dashed (drawn, left out; points).
void circle(QPainter& painter, const QRectF& rect, double lineWidth, const QColor& color,
            std::optional<std::array<double, 2>> dash = std::nullopt);
// The circle trimmed from 0 to `end`, starting at twelve o'clock and running
// clockwise, round caps: nothing for 0 or less, the whole circle from 1 on.
void arc(QPainter& painter, const QRectF& rect, double lineWidth, const QColor& color, double end);

} // namespace RingPainter

} // namespace quillotte
