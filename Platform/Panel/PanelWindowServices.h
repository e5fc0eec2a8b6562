#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace quillotte::platform {

// A rectangle of the desktop in pixels, y down from the top left corner of
// the whole desktop.
struct DesktopRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    bool contains(double px, double py) const { return px >= x && px < x + width && py >= y && py < y + height; }
    friend constexpr bool operator==(const DesktopRect&, const DesktopRect&) = default;
};

// One screen: its whole area and the part that panels and docks leave free.
struct DesktopScreen {
    DesktopRect frame;
    DesktopRect visibleFrame;
    friend constexpr bool operator==(const DesktopScreen&, const DesktopScreen&) = default;
};

// A top-level window of the desktop, by its window system identifier.
using NativeWindowId = std::uint64_t;

// What the desktop tells a drop-down panel that must never take the input
// focus from the user's field: where the screens are, and, while a watch
// runs, every pointer button press anywhere (in any application), every
// change of the active window and every press of Escape, so the panel can
// close itself, and every move of the icon it hangs from, so it can follow.
// The panel's windows themselves are the toolkit's; this only watches
// around them.
//
// Main thread: the calls, and the watch's callbacks, which arrive there one
// turn after the event.
class PanelWindowServices {
public:
    struct Watch {
        // The pointer's position on the desktop when a button went down.
        std::function<void(double x, double y)> onPress;
        // The newly active window; none when no window is active.
        std::function<void(std::optional<NativeWindowId> window)> onActiveWindow;
        std::function<void()> onEscape;
        // The window of the icon the panel hangs from, when known. A move
        // or resize of it or of a window around it (a tray packing its
        // icons) runs onAnchorMoved.
        std::optional<NativeWindowId> anchorWindow;
        std::function<void()> onAnchorMoved;
    };

    virtual ~PanelWindowServices() = default;
    // Marks a window of the panel for the window manager as one that stays
    // above others on every workspace and in no task list.
    virtual void preparePanelWindow(NativeWindowId window) = 0;
    // In the desktop's order, the primary screen first; empty without any.
    virtual std::vector<DesktopScreen> screens() const = 0;
    // Whether a compositing manager runs now, which fades and scales need:
    // without one a window's opacity is not drawn.
    virtual bool isCompositing() const = 0;
    // Begins watching (replacing a watch that runs); events from before the
    // call are not reported.
    virtual void startWatching(Watch watch) = 0;
    // Idempotent; no callback runs after it returns.
    virtual void stopWatching() = 0;
    virtual bool isWatching() const = 0;
};

} // namespace quillotte::platform
