#include "Platform/Panel/X11DesktopWindowList.h"

#include "Platform/X11/X11Connection.h"

#include <array>
#include <set>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace quillotte::platform {

namespace {

// A window-list property of the root window (_NET_CLIENT_LIST_STACKING,
// bottom to top), empty when the window manager does not set it.
std::vector<Window> windowList(Display* display, const char* name) {
    const Atom property = XInternAtom(display, name, True);
    if (property == 0) return {};
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<Window> windows;
    if (XGetWindowProperty(display, DefaultRootWindow(display), property, 0, 4096, False, XA_WINDOW, &type, &format,
                           &count, &after, &data) == Success &&
        data && format == 32) {
        const auto* ids = reinterpret_cast<const unsigned long*>(data);
        windows.assign(ids, ids + count);
    }
    if (data) XFree(data);
    return windows;
}

// Left, right, top and bottom of the frame the window manager draws around a
// client; zero without one.
std::array<long, 4> frameExtents(Display* display, Window window) {
    std::array<long, 4> extents{};
    const Atom property = XInternAtom(display, "_NET_FRAME_EXTENTS", True);
    if (property == 0) return extents;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, property, 0, 4, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) == Success &&
        data && format == 32 && count == 4) {
        const auto* values = reinterpret_cast<const long*>(data);
        for (int i = 0; i < 4; ++i) extents[std::size_t(i)] = values[i];
    }
    if (data) XFree(data);
    return extents;
}

std::optional<std::string> className(Display* display, Window window) {
    XClassHint hint{};
    std::optional<std::string> owner;
    if (XGetClassHint(display, window, &hint)) {
        if (hint.res_name) owner = hint.res_name;
        if (hint.res_name) XFree(hint.res_name);
        if (hint.res_class) XFree(hint.res_class);
    }
    return owner;
}

} // namespace

X11DesktopWindowList::X11DesktopWindowList() : x11_(X11Connection::open()) {}

X11DesktopWindowList::~X11DesktopWindowList() = default;

std::vector<ListedDesktopWindow> X11DesktopWindowList::mappedWindows() {
    std::vector<ListedDesktopWindow> listed;
    if (!x11_ || x11_->isLost()) return listed;
    Display* display = x11_->display();
    const Window root = DefaultRootWindow(display);

    // Under a window manager the root's children are its frames, which carry
    // no class: the managed clients are in its lists, bottom to top. A list
    // left behind by a window manager that has gone names windows that are
    // back on the root or destroyed, so each window's parent decides.
    std::vector<Window> windows = windowList(display, "_NET_CLIENT_LIST_STACKING");
    if (windows.empty()) windows = windowList(display, "_NET_CLIENT_LIST");
    {
        Window rootReturn = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (XQueryTree(display, root, &rootReturn, &parent, &children, &count))
            windows.insert(windows.end(), children, children + count);
        if (children) XFree(children);
    }
    std::set<Window> seen;
    // Front-most first.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        if (!seen.insert(*it).second) continue;
        Window rootReturn = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, *it, &rootReturn, &parent, &children, &count)) continue;
        if (children) XFree(children);
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(display, *it, &attributes) || attributes.map_state != IsViewable) continue;
        const bool managed = parent != root;
        int x = attributes.x, y = attributes.y;
        Window child = 0;
        if (managed) XTranslateCoordinates(display, *it, root, 0, 0, &x, &y, &child);
        const auto [left, right, top, bottom] = managed ? frameExtents(display, *it) : std::array<long, 4>{};
        listed.push_back({className(display, *it), attributes.override_redirect != 0,
                          DesktopRect{double(x - left), double(y - top), double(attributes.width + left + right),
                                      double(attributes.height + top + bottom)}});
    }
    return listed;
}

} // namespace quillotte::platform
