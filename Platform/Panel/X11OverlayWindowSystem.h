#pragma once

#include "Platform/Panel/OverlayWindowSystem.h"

namespace quillotte::platform {

// The overlay windows' needs on X11, through the toolkit's own connection
// (Qt on xcb): the compositor owns the _NET_WM_CM_S<screen> selection, and a
// window on every workspace is sticky, on "all desktops" (_NET_WM_DESKTOP)
// for window managers that read it, above and skipping the task bar and
// the pager. On another Qt platform there is no X connection: a compositor
// is taken to run and nothing is marked.
class X11OverlayWindowSystem final : public OverlayWindowSystem {
public:
    bool compositorRuns() const override;
    void keepOnEveryWorkspace(NativeWindowId window) override;
};

} // namespace quillotte::platform
