#pragma once

#include "DictationUI/Shell/MainWindowItem.h"

#include <optional>
#include <string>
#include <string_view>

namespace quillotte {

// The main window's saved frame: the text stored under frameKey ("x y w h"
// of the window's content, then the screen's "x y w h"), and the sizes
// read from it.
namespace MainWindowFrame {

inline constexpr std::string_view frameKey = "NSWindow Frame main";
inline constexpr double defaultWidth = 1080;
inline constexpr double defaultHeight = 680;
inline constexpr double minimumWidth = 960;
inline constexpr double minimumHeight = 560;
inline constexpr double fallbackChromeHeight = 52;

struct Frame {
    double x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const Frame&, const Frame&) = default;
};

// The saved width and height: the third and fourth of the numbers in the
// text (pieces that are not numbers dropped first); none with fewer than
// four numbers or a width or height not above zero.
std::optional<Frame> savedFrameSize(const std::optional<std::string>& text);
// The whole saved frame (origin too), by the same rules.
std::optional<Frame> savedFrame(const std::optional<std::string>& text);
// The text to store for a frame on a screen.
std::string frameText(const Frame& frame, const Frame& screen);

struct Size {
    double width = 0, height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

// Where a window first stands on a screen whose free area (the desktop's
// panels left out) is `available`: at `wanted`, centred, when it fits there
// with a title bar `titleBar` high above it; otherwise shrunk to fit under
// that title bar, never below `minimum`, and kept on the free area as far as
// the minimum allows. Sizes are the window's own, title bar not counted.
Frame firstFrame(const Frame& available, Size wanted, Size minimum, double titleBar);

// The panel's body before the window exists: the saved size raised to the
// minimum, or the default size; the chrome at its fallback height.
PanelBody fallbackPanelBody(const std::optional<std::string>& savedText);

} // namespace MainWindowFrame

} // namespace quillotte
