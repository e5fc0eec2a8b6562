/*
 * Finds the application in front by asking the X server afresh on each call.
 * frontmostApplication() picks a window, climbs from it towards the root for a class and a process
 * id, and hands both to the desktop-entry index. The helpers put an X11ErrorTrap around their
 * requests, because another program's window can vanish between two of them; they then return
 * none. One mutex covers the whole lookup.
 */
#include "Platform/Workspace/X11Workspace.h"

#include "Platform/X11/X11Connection.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <string>

namespace quillotte::platform {

namespace {

struct WindowClass {
    std::string instanceName;
    std::string className;
};

std::optional<unsigned long> cardinalProperty(Display* display, Window window, Atom property, Atom type) {
    Atom actualType = 0;
    int actualFormat = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    X11ErrorTrap trap(display);
    // The length of 1 counts 32-bit units, so just the first value is fetched. A property that is
    // absent, empty or of another type gives none.
    const int status = XGetWindowProperty(display, window, property, 0, 1, False, type, &actualType, &actualFormat,
                                          &count, &remaining, &data);
    std::optional<unsigned long> value;
    if (status == Success && !trap.failed() && data && actualType == type && actualFormat == 32 && count == 1) {
        // Format-32 properties come back as longs, whatever their width.
        value = *reinterpret_cast<unsigned long*>(data);
    }
    if (data) XFree(data);
    return value;
}

std::optional<WindowClass> windowClass(Display* display, Window window) {
    XClassHint hint{};
    X11ErrorTrap trap(display);
    const Status ok = XGetClassHint(display, window, &hint);
    std::optional<WindowClass> result;
    if (ok && !trap.failed()) result = WindowClass{hint.res_name ? hint.res_name : "", hint.res_class ? hint.res_class : ""};
    if (hint.res_name) XFree(hint.res_name);
    if (hint.res_class) XFree(hint.res_class);
    // Two empty names count as no class, so the caller's walk goes on to the parent.
    if (result && result->instanceName.empty() && result->className.empty()) return std::nullopt;
    return result;
}

std::optional<Window> parentOf(Display* display, Window window) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    X11ErrorTrap trap(display);
    const Status ok = XQueryTree(display, window, &root, &parent, &children, &count);
    if (children) XFree(children);
    // The walk ends below the root, so the root's own properties are never taken for an
    // application's.
    if (!ok || trap.failed() || parent == 0 || parent == root) return std::nullopt;
    return parent;
}

} // namespace

std::unique_ptr<X11Workspace> X11Workspace::create(DesktopEntryIndex entries) {
    auto connection = X11Connection::open();
    if (!connection) return nullptr;
    return std::unique_ptr<X11Workspace>(new X11Workspace(std::move(connection), std::move(entries)));
}

X11Workspace::X11Workspace(std::unique_ptr<X11Connection> connection, DesktopEntryIndex entries)
    : connection_(std::move(connection)), entries_(std::move(entries)) {}

X11Workspace::~X11Workspace() = default;

std::optional<RunningApplication> X11Workspace::frontmostApplication() {
    std::lock_guard lock(mutex_);
    if (connection_->isLost()) return std::nullopt;
    Display* display = connection_->display();
    const Window root = DefaultRootWindow(display);
    const Atom activeWindow = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);

    Window window = 0;
    if (auto active = cardinalProperty(display, root, activeWindow, XA_WINDOW)) window = *active;
    // Also reached when the property exists but holds 0, meaning that no window is active.
    if (window == 0) {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(display, &focus, &revert);
        // PointerRoot is a focus mode, not a window. A focus of None is 0 and is caught by the
        // check below.
        if (focus != PointerRoot) window = focus;
    }
    if (window == 0 || window == root) return std::nullopt;

    // The focus may rest on a child of the application's top-level window.
    std::optional<WindowClass> cls;
    std::optional<unsigned long> pid;
    // Class and process id are filled separately, nearest window first, so they may come from
    // different levels. If the focused child has neither, its parent has the class and its
    // grandparent the process id, the walk stops at the grandparent with both.
    for (std::optional<Window> w = window; w; w = parentOf(display, *w)) {
        if (!cls) cls = windowClass(display, *w);
        if (!pid) pid = cardinalProperty(display, *w, pidAtom, XA_CARDINAL);
        if (cls && pid) break;
    }

    std::optional<std::int32_t> process;
    // The client sets this property itself, so it can hold any number. Zero and values too large
    // for a positive int32 count as unknown: 1234 is kept, 0xffffffff is dropped.
    if (pid && *pid > 0 && *pid <= 0x7fffffff) process = static_cast<std::int32_t>(*pid);
    // Without a class the lookup still runs, with two empty names and whatever process id was
    // found.
    if (!cls) cls = WindowClass{};
    return entries_.applicationOfWindowClass(cls->className, cls->instanceName, process);
}

} // namespace quillotte::platform
