#pragma once

#include <optional>

namespace quillotte {

// A rectangle of the desktop with the origin at the bottom left of the
// primary screen and y growing upwards, in points (the rectangles the caret
// reader answers).
struct UnderlineRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    double maxY() const { return y + height; }
    friend constexpr bool operator==(const UnderlineRect&, const UnderlineRect&) = default;
};

// Where the flash draws: a 2-point line 1 point under the text, in a panel
// 1 point larger on every side.
namespace UnderlineGeometry {

inline constexpr double thickness = 2;
inline constexpr double gap = 1;
inline constexpr double margin = 1;
inline constexpr double minimumWidth = 1;

// None for text narrower than 1 point or without height.
std::optional<UnderlineRect> lineFor(const UnderlineRect& text);
UnderlineRect panelFor(const UnderlineRect& line);
// The same rectangle with the origin at the top left and y downwards.
UnderlineRect toTopLeft(const UnderlineRect& rect, double primaryMaxY);

} // namespace UnderlineGeometry

} // namespace quillotte
