#pragma once

#include "Platform/Panel/PanelWindowServices.h"

#include <tl/expected.hpp>

#include <memory>
#include <string>

namespace quillotte {
class Executor;
}

namespace quillotte::platform {

class X11Connection;

// The panel's services on X11. A connection of its own, read on a thread of
// its own, selects on the root window, only while a watch runs: XInput2 raw
// button and key presses (listen-only, so Escape still reaches the focused
// field, and a press is seen whichever application it lands in; raw events
// carry no position, so the pointer is asked for it) and changes of
// _NET_ACTIVE_WINDOW (set by the window manager, or by whoever makes a
// window frontmost where none runs). Screens come from the toolkit (Qt),
// which reads the work area the desktop leaves free. Callbacks are posted
// to `main`; a watch that was stopped or replaced drops what was on its way.
// The anchor window and every window above it up to the root are watched
// for ConfigureNotify while the watch runs.
// A prepared window is sticky, above others and skips the task bar and the
// pager (_NET_WM_STATE, _NET_WM_DESKTOP).
class X11PanelWindowServices final : public PanelWindowServices {
public:
    // Errors: no X server, or one without XInput 2.2.
    [[nodiscard]] static tl::expected<std::unique_ptr<X11PanelWindowServices>, std::string> create(Executor& main);
    ~X11PanelWindowServices() override;

    void preparePanelWindow(NativeWindowId window) override;
    std::vector<DesktopScreen> screens() const override;
    // A compositing manager owns the _NET_WM_CM_S<screen> selection.
    bool isCompositing() const override;
    void startWatching(Watch watch) override;
    void stopWatching() override;
    bool isWatching() const override;

private:
    struct Impl;
    explicit X11PanelWindowServices(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> const d;
};

} // namespace quillotte::platform
