#pragma once

namespace quillotte {

// What the desktop asks of every view: the text size, and the accessibility
// display settings. One value passed down from the window that hosts the
// views; a change re-styles them at once.
struct ViewEnvironment {
    // Scales text sizes: 1.0, 1.25 or 1.5 by the text-size setting.
    double readingScale = 1.0;
    bool reduceMotion = false;
    bool reduceTransparency = false;
    bool increaseContrast = false;
    // Device pixels per point.
    double displayScale = 1.0;

    friend constexpr bool operator==(const ViewEnvironment&, const ViewEnvironment&) = default;
};

} // namespace quillotte
