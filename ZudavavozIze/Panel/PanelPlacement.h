#pragma once

#include "DictationUI/Kit/Geometry.h"

#include <optional>
#include <vector>

namespace quillotte {

// Where the tray's panel goes. The rules work in y-up coordinates (origin
// at the bottom left, a rectangle's top edge is y + height), as the panel's
// outline does; flipUp turns the desktop's y-down rectangles over, once,
// on the way in and out.
namespace PanelPlacement {

inline constexpr double margin = 8;
inline constexpr double gap = 2;
inline constexpr double arrowHeight = 10;
inline constexpr double arrowInset = 23;
inline constexpr double minimumWidth = 960;
inline constexpr double minimumContentHeight = 560;
inline const RectF defaultVisibleFrame{0, 0, 1440, 900};

struct Layout {
    // The content window's frame.
    RectF body;
    // The arrow tip's x from the body's left edge.
    double arrowX = 0;
    // Mirrored for a tray at the bottom of its screen: the body stands on
    // the icon's top and the arrow is on its bottom edge.
    bool arrowOnBottom = false;
    friend constexpr bool operator==(const Layout&, const Layout&) = default;
};

struct Screen {
    RectF frame;
    RectF visibleFrame;
    friend constexpr bool operator==(const Screen&, const Screen&) = default;
};

struct Inputs {
    SizeF contentSize;
    double chromeHeight = 52;
    std::optional<RectF> anchor;
    std::optional<RectF> visibleFrame;
};

// Halves away from zero.
double rounded(double value);
// The first screen whose frame holds the anchor's centre; else the main
// screen (the first of `screens`); none without screens.
std::optional<Screen> screenForAnchor(const std::optional<RectF>& anchor, const std::vector<Screen>& screens);
// The body centred under the anchor (hanging 12 points under it), kept 8
// points inside the visible frame, at least 960 by 560 plus the chrome.
Layout computeLayout(const Inputs& inputs);
// The same, mirrored when the anchor lies in the lower half of the visible
// frame (a tray at the bottom of the screen): hung under an icon at the
// screen's foot, the body would be pushed up over the icon, its arrow
// pointing at nothing.
Layout computeLayoutForAnyEdge(const Inputs& inputs);
// The arrow's x as a fraction of the body's width; 0.5 for an empty body.
double arrowUnitX(const Layout& layout);
// A y-down rectangle of a desktop `desktopHeight` tall in y-up, and back.
RectF flipUp(const RectF& rect, double desktopHeight);

} // namespace PanelPlacement

} // namespace quillotte
