/*
 * Works out where the card goes, as pure functions over rectangles. Window list entries are
 * narrowed to one window, its bounds are turned over to y-up, a screen is picked for it, and
 * cardFrame chooses a side and keeps the card inside that screen's visible frame. In y-up frames
 * bottom() is y plus height, which is the upper edge.
 */
#include "ZudavavozIze/Onboarding/SetupGuidePlacement.h"

#include <algorithm>

namespace quillotte::SetupGuidePlacement {

namespace {

// The comparisons are strict, so rectangles that only share an edge do not meet.
bool intersects(const RectF& a, const RectF& b) {
    return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

// When the range is empty, as on a visible frame smaller than the card and its margins, the lower
// limit wins.
double limited(double value, double lo, double hi) { return lo < hi ? std::min(std::max(value, lo), hi) : lo; }

} // namespace

bool showsCardOn(platform::DesktopSessionType session) { return session == platform::DesktopSessionType::x11; }

std::optional<RectF> settingsWindowBounds(const std::vector<ListedWindow>& windows,
                                          const std::vector<std::string>& ownerNames) {
    std::optional<RectF> best;
    for (const ListedWindow& window : windows) {
        if (!window.ownerName || !window.layer || *window.layer != 0 || !window.bounds) continue;
        if (std::find(ownerNames.begin(), ownerNames.end(), *window.ownerName) == ownerNames.end()) continue;
        const RectF& b = *window.bounds;
        if (b.width < smallestWidth || b.height < smallestHeight) continue;
        // Size means area: 800 × 600 beats 1000 × 400.
        if (!best || b.width * b.height > best->width * best->height) best = b;
    }
    return best;
}

std::optional<RectF> settingsWindowFrame(const std::optional<RectF>& bounds, std::optional<double> primaryTop) {
    if (!bounds || !primaryTop) return std::nullopt;
    // With a primary top of 1080, bounds at y 100 and 600 high give y 380.
    return RectF{bounds->x, *primaryTop - (bounds->y + bounds->height), bounds->width, bounds->height};
}

std::optional<RectF> visibleFrameFor(const RectF& window, const std::vector<Screen>& screens) {
    // List order decides, not overlap: a window across two screens gets the first one listed.
    for (const Screen& screen : screens)
        if (intersects(screen.frame, window)) return screen.visibleFrame;
    for (const Screen& screen : screens)
        if (screen.isMain) return screen.visibleFrame;
    if (!screens.empty()) return screens.front().visibleFrame;
    return std::nullopt;
}

Side chooseSide(double cardWidth, const RectF& window, const RectF& visible) {
    const double roomRight = visible.right() - window.right();
    const double roomLeft = window.x - visible.x;
    // For the 268-wide card this is 268 + 18 + 22 = 308. If neither side has that much, the
    // roomier one is taken, and a tie goes right.
    const double needed = cardWidth + gap + margin;
    if (roomRight >= needed) return Side::right;
    if (roomLeft >= needed) return Side::left;
    return roomRight < roomLeft ? Side::left : Side::right;
}

CardFrame cardFrame(SizeF card, const RectF& window, const RectF& visible) {
    const Side side = chooseSide(card.width, window, visible);
    double x = side == Side::left ? window.x - gap - card.width : window.right() + gap;
    // Where no side had room, this pushes the card over the window. A window filling 0 to 1920
    // gives x 1938, limited to 1920 - 22 - 268 = 1630.
    x = limited(x, visible.x + margin, visible.right() - margin - card.width);
    // y grows upward: the card's centre is 55 % of the window's height below its top edge.
    double y = window.bottom() - verticalAnchor * window.height - 0.5 * card.height;
    y = limited(y, visible.y + margin, visible.bottom() - margin - card.height);
    return {{x, y, card.width, card.height}, side};
}

RectF panelFrame(const RectF& card) {
    return {card.x - margin, card.y - margin, card.width + 2 * margin, card.height + 2 * margin};
}

} // namespace quillotte::SetupGuidePlacement
