#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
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

// What the desktop tells a drop-down panel and does for it: where the
// screens are; while a watch runs, every pointer button press anywhere (in
// any application) and every change of the active window, so the panel can
// close itself, and every move of the icon it hangs from, so it can follow;
// and the keyboard focus, which the panel takes while it is shown and gives
// back to the window it came from. Keys are not watched: those typed while
// the panel has the focus reach it through the toolkit, the others belong to
// the window that has it. The panel's windows themselves are the toolkit's.
//
// Main thread: the calls, and the watch's callbacks, which arrive there one
// turn after the event.
class PanelWindowServices {
public:
    struct Watch {
        // The pointer's position on the desktop when a button went down;
        // a step of the wheel is no press.
        std::function<void(double x, double y)> onPress;
        // The newly active window; none when no window is active.
        std::function<void(std::optional<NativeWindowId> window)> onActiveWindow;
        // The window of the icon the panel hangs from, when known. A move
        // or resize of it or of a window around it (a tray packing its
        // icons) runs onAnchorMoved.
        std::optional<NativeWindowId> anchorWindow;
        std::function<void()> onAnchorMoved;
    };

    virtual ~PanelWindowServices() = default;
    // Marks a window of the panel for the window manager as one that stays
    // above others on every workspace and in no task list, under `role`,
    // which tells the panel's windows from the main window of the same title.
    virtual void preparePanelWindow(NativeWindowId window, const std::string& role) = 0;
    // Asks the compositor to blur what lies behind the window, or no longer.
    // A compositor that offers no blur draws the window as it is.
    virtual void setBlurBehind(NativeWindowId window, bool on) = 0;
    // The window that has the keyboard focus now (the active one, where a
    // window manager keeps it); none when no window has it.
    virtual std::optional<NativeWindowId> focusedWindow() const = 0;
    // Gives the keyboard focus to the window, through the window manager
    // where one runs. A window that is gone is left alone.
    virtual void focus(NativeWindowId window) = 0;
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
