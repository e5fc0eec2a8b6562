#pragma once

#include "Platform/Panel/PanelWindowServices.h"

namespace quillotte::platform {

// What a translucent window drawn above the others (the pill, the set-up
// guide's card) asks of the window system. Main thread.
class OverlayWindowSystem {
public:
    virtual ~OverlayWindowSystem() = default;
    // Whether a compositing manager draws windows' alpha; true where that
    // cannot be told (no X server), so the window is not cut to its shape.
    virtual bool compositorRuns() const = 0;
    // Keeps the window on every workspace and above the others, out of the
    // task bar and the pager.
    virtual void keepOnEveryWorkspace(NativeWindowId window) = 0;
};

} // namespace quillotte::platform
