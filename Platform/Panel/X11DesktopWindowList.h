#pragma once

#include "Platform/Panel/DesktopWindowList.h"

#include <memory>

namespace quillotte::platform {

class X11Connection;

// The mapped client windows of the X server, on a connection of its own.
// Clients come from the window manager's _NET_CLIENT_LIST_STACKING (or
// _NET_CLIENT_LIST; its frames have no class) and from the root's children
// when no window manager runs; a managed client's frame takes in the
// window manager's _NET_FRAME_EXTENTS. Nothing is listed without an X
// server or once the connection is lost.
class X11DesktopWindowList final : public DesktopWindowList {
public:
    X11DesktopWindowList();
    ~X11DesktopWindowList() override;
    std::vector<ListedDesktopWindow> mappedWindows() override;

private:
    std::unique_ptr<X11Connection> x11_;
};

} // namespace quillotte::platform
