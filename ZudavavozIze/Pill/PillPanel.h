#pragma once

#include "DictationUI/Design/ViewEnvironment.h"

#include <functional>
#include <optional>
#include <string>

namespace quillotte {

// A rectangle of the desktop in points, origin at the top left, y downwards.
struct ScreenRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    double maxX() const { return x + width; }
    double maxY() const { return y + height; }
    friend constexpr bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

struct PanelSize {
    double width = 0;
    double height = 0;
    friend constexpr bool operator==(const PanelSize&, const PanelSize&) = default;
};

// The pill's window as its controller drives it: a frameless panel above
// other windows, on every workspace, that never takes the keyboard focus.
// Built on first use and kept. Main executor only.
class PillPanel {
public:
    virtual ~PillPanel() = default;
    virtual void setFrame(const ScreenRect& frame) = 0;
    virtual ScreenRect frame() const = 0;
    // Shows the panel without activating anything.
    virtual void orderFront() = 0;
    virtual void orderOut() = 0;
    virtual bool isOrderedIn() const = 0;
    // Clicks pass through to the windows below while ignored.
    virtual void setIgnoresMouseEvents(bool ignores) = 0;
    // Restyles the pill's views for the application's view environment.
    virtual void setEnvironment(const ViewEnvironment& environment) = 0;
};

// The desktop's screens as the pill needs them. Main executor only.
class PillScreens {
public:
    virtual ~PillScreens() = default;
    // The usable area (without panels and docks) of the main screen, else of
    // the first screen; none without screens.
    virtual std::optional<ScreenRect> mainVisibleFrame() = 0;
    // Calls `changed` whenever the screens or their arrangement change.
    virtual void observe(std::function<void()> changed) = 0;
};

// Posts what assistive technology announces for the pill.
class PillAnnouncer {
public:
    virtual ~PillAnnouncer() = default;
    // `priority` is 90 for high and 50 for medium.
    virtual void announce(const std::string& text, int priority) = 0;
};

} // namespace quillotte
