#pragma once

#include "Platform/Panel/PanelWindowServices.h"

#include <optional>
#include <string>
#include <vector>

namespace quillotte::platform {

// A mapped top-level window of the desktop as another application's window
// is seen from outside: the program's name in its class hint and the frame
// the window manager draws around it.
struct ListedDesktopWindow {
    std::optional<std::string> className;
    // Menus, tooltips and other windows the window manager does not manage.
    bool overrideRedirect = false;
    DesktopRect frame;
    friend bool operator==(const ListedDesktopWindow&, const ListedDesktopWindow&) = default;
};

// The desktop's mapped top-level windows. Main thread.
class DesktopWindowList {
public:
    virtual ~DesktopWindowList() = default;
    // Front-most first; empty without a window system to ask.
    virtual std::vector<ListedDesktopWindow> mappedWindows() = 0;
};

} // namespace quillotte::platform
