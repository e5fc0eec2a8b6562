/*
 * Turns the stored frame text into numbers and back, and works out where a window first stands.
 * The readers build on one another: savedFrame checks the numbers, savedFrameSize drops the
 * origin, and fallbackPanelBody applies the defaults and minimums. Nothing here touches a real
 * window or keeps state.
 */
#include "DictationUI/Shell/MainWindowFrame.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

namespace quillotte::MainWindowFrame {

namespace {

std::vector<double> numbersOf(std::string_view text) {
    std::vector<double> numbers;
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && text[at] == ' ') ++at;
        std::size_t end = text.find(' ', at);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view piece = text.substr(at, end - at);
        at = end;
        if (piece.empty()) continue;
        double value = 0;
        const auto [ptr, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
        // A piece counts only if it is a number to its last character, so "12px" is dropped, and
        // so are "inf" and "nan", which from_chars accepts. The numbers after a dropped piece move
        // up a place.
        if (error == std::errc() && ptr == piece.data() + piece.size() && std::isfinite(value))
            numbers.push_back(value);
    }
    return numbers;
}

std::string number(double value) {
    const double rounded = std::round(value);
    return std::to_string(static_cast<long long>(rounded));
}

} // namespace

std::optional<Frame> savedFrame(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    const std::vector<double> numbers = numbersOf(*text);
    if (numbers.size() < 4 || !(numbers[2] > 0) || !(numbers[3] > 0)) return std::nullopt;
    return Frame{numbers[0], numbers[1], numbers[2], numbers[3]};
}

std::optional<Frame> savedFrameSize(const std::optional<std::string>& text) {
    auto frame = savedFrame(text);
    if (!frame) return std::nullopt;
    return Frame{0, 0, frame->width, frame->height};
}

std::string frameText(const Frame& frame, const Frame& screen) {
    return number(frame.x) + " " + number(frame.y) + " " + number(frame.width) + " " + number(frame.height) + " " +
           number(screen.x) + " " + number(screen.y) + " " + number(screen.width) + " " + number(screen.height) + " ";
}

// On a free area of 1920 × 1040 at the origin, 1080 × 680 fits and stands at 420, 180. On 1000 ×
// 600 with a title bar of 40 and a minimum of 960 × 560 it becomes 1000 × 560 at 0, 40.
Frame firstFrame(const Frame& available, Size wanted, Size minimum, double titleBar) {
    const bool fits = wanted.width <= available.width && wanted.height + titleBar <= available.height;
    const double width = fits ? wanted.width : std::max(std::min(wanted.width, available.width), minimum.width);
    const double height =
        fits ? wanted.height : std::max(std::min(wanted.height, available.height - titleBar), minimum.height);
    const double top = fits ? available.y : available.y + titleBar;
    Frame frame{std::round(available.x + (available.width - width) / 2),
                std::round(top + (available.y + available.height - top - height) / 2), width, height};
    // The title bar and the left edge stay on the screen, even where the
    // minimum does not fit.
    frame.x = std::max(frame.x, available.x);
    frame.y = std::max(frame.y, available.y + titleBar);
    return frame;
}

PanelBody fallbackPanelBody(const std::optional<std::string>& savedText) {
    const auto saved = savedFrameSize(savedText);
    const double width = saved ? saved->width : defaultWidth;
    const double height = saved ? saved->height : defaultHeight;
    // Each side is raised by itself: a saved 900 × 700 gives 960 × 700.
    return PanelBody{std::max(width, minimumWidth), std::max(height, minimumHeight), fallbackChromeHeight};
}

} // namespace quillotte::MainWindowFrame
