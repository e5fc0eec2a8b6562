#pragma once

#include <QPainterPath>
#include <QRectF>

namespace quillotte {

// The two rounded rectangles several backgrounds share, so their corners
// match: 10 and 8 points, both with continuous (squircle-like) corners
// rather than circular arcs.
namespace RoundedShapes {

inline constexpr double continuous10Radius = 10;
inline constexpr double continuous8Radius = 8;

// How far along each edge a continuous corner of `radius` points curves:
// further than a circular arc of the same radius.
inline constexpr double cornerSpan(double radius) { return radius * 1.28; }

// A rectangle whose corners follow a continuous curve of `radius` points.
QPainterPath continuous(const QRectF& rect, double radius);
inline QPainterPath continuous10(const QRectF& rect) { return continuous(rect, continuous10Radius); }
inline QPainterPath continuous8(const QRectF& rect) { return continuous(rect, continuous8Radius); }

} // namespace RoundedShapes

} // namespace quillotte
