/*
 * Works out the panel's frame and the arrow's position from the tray icon's rectangle, the visible
 * part of the screen and the content's size. computeLayout places the body under the icon;
 * computeLayoutForAnyEdge reuses it for an icon in the lower half by mirroring the input and then
 * the result. The functions keep no state.
 */
#include "ZudavavozIze/Panel/PanelPlacement.h"

#include <algorithm>
#include <cmath>

namespace quillotte::PanelPlacement {

namespace {

// The right and top edges are outside, so a point on the border of two adjoining screens belongs
// to just one.
bool contains(const RectF& r, PointF p) { return p.x >= r.x && p.x < r.right() && p.y >= r.y && p.y < r.bottom(); }

} // namespace

double rounded(double value) { return std::round(value); }

std::optional<Screen> screenForAnchor(const std::optional<RectF>& anchor, const std::vector<Screen>& screens) {
    if (anchor) {
        const PointF centre = anchor->centre();
        for (const Screen& s : screens)
            if (contains(s.frame, centre)) return s;
    }
    if (screens.empty()) return std::nullopt;
    return screens.front();
}

Layout computeLayout(const Inputs& in) {
    const double w0 = in.contentSize.width, h0 = in.contentSize.height, c = in.chromeHeight;
    const RectF vf = in.visibleFrame.value_or(defaultVisibleFrame);
    const double vfMaxX = vf.right(), vfMaxY = vf.bottom();
    // Without an icon, an empty anchor stands near the top right. With the default frame and a
    // width of 960 its x is 1409, the body's x 472 and arrowX 937, 23 points from the right edge.
    const RectF a = in.anchor.value_or(
        RectF{vfMaxX - margin - w0 + std::max(w0 - arrowInset, w0 / 2), vfMaxY, 0, 0});
    const double midX = a.x + a.width / 2;

    // The minimum wins over the screen: a visible frame 800 wide still gets a body of 960, which
    // keeps its left margin and runs over on the right.
    const double w = std::max(minimumWidth, std::min(vf.width - 2 * margin, w0));
    const double lo = std::min(w / 2, arrowInset), hi = std::max(w - arrowInset, w / 2);
    const double top = a.y - gap - arrowHeight;
    const double h = std::max(std::min(top - (vf.y + margin), h0 + c), c + minimumContentHeight);
    const double x = rounded(std::max(vf.x + margin, std::min(vfMaxX - margin - w, midX - w / 2)));
    const double y = rounded(std::max(vf.y + margin, top - h));
    const double arrowX = std::min(hi, std::max(lo, rounded(midX - x)));
    return Layout{{x, y, w, h}, arrowX, false};
}

Layout computeLayoutForAnyEdge(const Inputs& in) {
    const RectF vf = in.visibleFrame.value_or(defaultVisibleFrame);
    if (!in.anchor || in.anchor->centre().y >= vf.y + vf.height / 2) return computeLayout(in);
    // Mirror the anchor about the visible frame's middle, place, mirror back.
    const double axis = vf.y + vf.bottom();
    // With a visible frame from 0 to 900, an icon at 0 to 24 is mirrored to 876 to 900. A body 612
    // tall then lands at y 252 and comes back to y 36, 12 points above the icon.
    Inputs mirrored = in;
    mirrored.anchor = RectF{in.anchor->x, axis - in.anchor->bottom(), in.anchor->width, in.anchor->height};
    mirrored.visibleFrame = vf;
    Layout layout = computeLayout(mirrored);
    layout.body.y = axis - layout.body.bottom();
    layout.arrowOnBottom = true;
    return layout;
}

double arrowUnitX(const Layout& layout) {
    if (!(layout.body.width > 0)) return 0.5;
    return std::clamp(layout.arrowX / layout.body.width, 0.0, 1.0);
}

RectF flipUp(const RectF& r, double desktopHeight) { return {r.x, desktopHeight - r.bottom(), r.width, r.height}; }

} // namespace quillotte::PanelPlacement
