#pragma once

#include "DictationUI/Kit/Geometry.h"

class QPainterPath;

namespace quillotte {

// The outline of the menu-bar panel's backdrop: a rounded body with a small
// arrow on its top edge that points up at the tray icon, and how the body
// grows out of the arrow's tip. Coordinates here are y-up from the view's
// bottom-left corner (the body's top edge is its maxY, `y + height`).
namespace PanelShape {

inline constexpr double arrowHeight = 10;
inline constexpr double arrowHalfBase = 10;
inline constexpr double cornerRadius = 13;

// The body and the arrow tip's x from the body's left edge, at one growth.
struct Growth {
    RectF body;
    double arrowX = 0;
    friend bool operator==(const Growth&, const Growth&) = default;
};

// At 1 or more the full body; below, the body scaled about the point under
// the arrow's tip on its top edge (0 or less collapses it onto that point).
Growth grown(const RectF& body, double arrowX, double progress);
// 13 points, or half the body's smaller side when that is less, never below 0.
double cornerRadiusFor(const RectF& body);
// The outline, drawn in a view `viewHeight` tall (turned over into y-down).
QPainterPath outline(const Growth& growth, double viewHeight);

} // namespace PanelShape

} // namespace quillotte
