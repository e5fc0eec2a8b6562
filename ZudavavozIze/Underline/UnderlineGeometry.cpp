/*
 * Computes the line under a text rectangle and the panel round it, both in bottom-left
 * coordinates, and flips a rectangle to top-left ones.
 */
#include "ZudavavozIze/Underline/UnderlineGeometry.h"

namespace quillotte::UnderlineGeometry {

std::optional<UnderlineRect> lineFor(const UnderlineRect& text) {
    // The negated comparisons refuse a NaN width or height too.
    if (!(text.width >= minimumWidth) || !(text.height > 0)) return std::nullopt;
    return UnderlineRect{text.x, text.y - gap - thickness, text.width, thickness};
}

UnderlineRect panelFor(const UnderlineRect& line) {
    return {line.x - margin, line.y - margin, line.width + 2 * margin, line.height + 2 * margin};
}

UnderlineRect toTopLeft(const UnderlineRect& rect, double primaryMaxY) {
    // With primaryMaxY 900, a rectangle at y 100 and 4 high lands at 900 - 104 = 796.
    return {rect.x, primaryMaxY - rect.maxY(), rect.width, rect.height};
}

} // namespace quillotte::UnderlineGeometry
