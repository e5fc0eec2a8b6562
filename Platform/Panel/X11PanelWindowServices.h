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
// button presses (listen-only, so a press is seen whichever application it
// lands in; raw events carry no position, so the pointer is asked for it;
// buttons 4 to 7, the wheel's steps, are no press) and changes of
// _NET_ACTIVE_WINDOW (set by the window manager, or by whoever makes a
// window frontmost where none runs). Screens come from the toolkit (Qt),
// which reads the work area the desktop leaves free. Callbacks are posted
// to `main`; a watch that was stopped or replaced drops what was on its way.
// The anchor window and every window above it up to the root are watched
// for ConfigureNotify while the watch runs.
// A prepared window is sticky, above others and skips the task bar and the
// pager (_NET_WM_STATE, _NET_WM_DESKTOP), with its role in WM_WINDOW_ROLE.
// Blur behind a window is KWin's _KDE_NET_WM_BLUR_BEHIND_REGION; other
// compositors blur by their own rules or not at all, and shadows are theirs
// alone. The focus moves through the window manager's _NET_ACTIVE_WINDOW
// request where it offers one (setting the X focus behind its back would
// leave its idea of the active window stale), else by XSetInputFocus.
class X11PanelWindowServices final : public PanelWindowServices {
public:
    // Errors: no X server, or one without XInput 2.2.
    [[nodiscard]] static tl::expected<std::unique_ptr<X11PanelWindowServices>, std::string> create(Executor& main);
    ~X11PanelWindowServices() override;

    void preparePanelWindow(NativeWindowId window, const std::string& role) override;
    void setBlurBehind(NativeWindowId window, bool on) override;
    std::optional<NativeWindowId> focusedWindow() const override;
    void focus(NativeWindowId window) override;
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
