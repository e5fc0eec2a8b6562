/*
 * Asks the X server about a compositor and marks windows for the window manager, on the connection
 * Qt already holds.
 */
#include "Platform/Panel/X11OverlayWindowSystem.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <string>
#include <vector>

namespace quillotte::platform {

namespace {

// Null before the application object exists and on a Qt platform other than xcb; both callers test
// for it.
Display* toolkitDisplay() {
    if (auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr)
        return x11->display();
    return nullptr;
}

} // namespace

bool X11OverlayWindowSystem::compositorRuns() const {
    Display* display = toolkitDisplay();
    if (!display) return true;
    // Each screen has its own selection: for screen 0 the name is _NET_WM_CM_S0.
    const std::string name = "_NET_WM_CM_S" + std::to_string(DefaultScreen(display));
    const Atom selection = XInternAtom(display, name.c_str(), False);
    return XGetSelectionOwner(display, selection) != 0;
}

void X11OverlayWindowSystem::keepOnEveryWorkspace(NativeWindowId window) {
    Display* display = toolkitDisplay();
    if (!display) return;
    const Atom desktop = XInternAtom(display, "_NET_WM_DESKTOP", False);
    // Xlib takes format 32 data as an array of long, even where long has 64 bits.
    const long all = 0xFFFFFFFF;
    XChangeProperty(display, window, desktop, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&all), 1);
    const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
    std::vector<Atom> states{XInternAtom(display, "_NET_WM_STATE_STICKY", False),
                             XInternAtom(display, "_NET_WM_STATE_ABOVE", False),
                             XInternAtom(display, "_NET_WM_STATE_SKIP_TASKBAR", False),
                             XInternAtom(display, "_NET_WM_STATE_SKIP_PAGER", False)};
    // Replaces the whole list, so states the window had before are dropped.
    XChangeProperty(display, window, state, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(states.data()), static_cast<int>(states.size()));
    // Xlib buffers requests; this sends them now.
    XFlush(display);
}

} // namespace quillotte::platform
