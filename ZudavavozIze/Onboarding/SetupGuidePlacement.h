#pragma once

#include "DictationUI/Kit/Geometry.h"
#include "DictationUI/Onboarding/SetupGuideCardLook.h"
#include "DictationUI/Onboarding/SetupGuideCardSide.h"
#include "Platform/Session/DesktopSession.h"

#include <optional>
#include <string>
#include <vector>

namespace quillotte {

// Where the guide card stands beside the desktop's settings window, without
// state. Rectangles here are in screen coordinates with y growing upward
// from the bottom of the primary screen (x, y is the bottom-left corner), as
// the card's rules are written; the window list's top-down bounds are turned
// over once, in settingsWindowFrame.
namespace SetupGuidePlacement {

using Side = SetupGuideCardSide;

inline constexpr SizeF cardSize = SetupGuideCardLook::cardSize;
inline constexpr double margin = SetupGuideCardLook::margin;
inline constexpr double gap = 18;
inline constexpr double verticalAnchor = 0.55;
inline constexpr double smallestWidth = 320;
inline constexpr double smallestHeight = 240;

// Whether the card can stand beside another window on this session: only on
// X11, where the window list gives every window's place. A Wayland
// compositor tells no client where another window is, and places a window
// of ours itself (sway tiles it beside the set-up), so there the card is not
// shown and the set-up's own texts carry the step.
bool showsCardOn(platform::DesktopSessionType session);

// One on-screen window as the window list gives it: top-down bounds from the
// top-left corner of the primary screen.
struct ListedWindow {
    std::optional<std::string> ownerName;
    std::optional<int> layer;
    std::optional<RectF> bounds;
};

// The largest ordinary window (layer 0) of one of `ownerNames`, at least
// 320 × 240; of equal ones the first listed (the front-most) wins.
std::optional<RectF> settingsWindowBounds(const std::vector<ListedWindow>& windows,
                                          const std::vector<std::string>& ownerNames);
// The same frame turned over into screen coordinates, given the top edge of
// the primary screen; none without a screen.
std::optional<RectF> settingsWindowFrame(const std::optional<RectF>& bounds, std::optional<double> primaryTop);
// The visible frame of the first screen that meets the window, else of the
// main screen, else of the first; none without screens.
struct Screen {
    RectF frame;
    RectF visibleFrame;
    bool isMain = false;
};
std::optional<RectF> visibleFrameFor(const RectF& window, const std::vector<Screen>& screens);

Side chooseSide(double cardWidth, const RectF& window, const RectF& visible);
struct CardFrame {
    RectF frame;
    Side side;
    friend bool operator==(const CardFrame&, const CardFrame&) = default;
};
CardFrame cardFrame(SizeF card, const RectF& window, const RectF& visible);
// The panel around the card: the card grown by the margin on every side.
RectF panelFrame(const RectF& card);

} // namespace SetupGuidePlacement

} // namespace quillotte
