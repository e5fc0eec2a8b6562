#pragma once

#include <QPainterPath>
#include <QRectF>
#include <QTransform>

#include <optional>
#include <string_view>
#include <vector>

namespace quillotte {

// The 24-unit square the kind marks are drawn on (origin top left, y down),
// and the reader of their path data: a small subset of the SVG path grammar
// (M L H V C A Z, upper case absolute, lower case relative; no exponents).
// Arcs become cubic pieces of at most a quarter turn each. Pure; any thread.
namespace KindMarkGrid {

inline constexpr double side = 24;

// The strings' paths one after the other, each keeping its subpaths; none
// when any string does not parse. An empty list gives an empty path.
std::optional<QPainterPath> geometry(const std::vector<std::string_view>& strings);
// None when the string is malformed or yields no path element at all.
std::optional<QPainterPath> parse(std::string_view pathData);
// The largest square that fits the rectangle, centred, as the grid's image.
QTransform transform(const QRectF& rect);

} // namespace KindMarkGrid

} // namespace quillotte
