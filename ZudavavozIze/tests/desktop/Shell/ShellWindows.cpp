/*
 * Reads and drives another program's windows straight through Xlib. A recursive walk from the root
 * window gathers the windows whose _NET_WM_PID matches into a list of snapshots, and the lookups
 * for the tray icon, main window, panel, pop-up and tooltip filter a fresh list at each call, so a
 * result is as old as the call that gave it. The senders of clicks, moves and close requests flush
 * without waiting for an effect, which leaves the caller to poll for it. Requests about windows
 * that may vanish run under a guard that swaps Xlib's error handler for the time of the walk.
 */
#include "ZudavavozIze/tests/desktop/Shell/ShellWindows.h"

#include "Platform/tests/desktop/helpers/support/X11TestDesktop.h"

#include <QImage>
#include <QString>

#include <X11/Xlib.h>

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <thread>

namespace quillotte::testing {

namespace {

// Null when the property is missing, is not of type CARDINAL or is not in 32-bit format. Xlib
// hands format 32 items over as an array of long even where long has 64 bits, hence the cast to
// long.
std::optional<long> cardinal(Display* display, Window window, const char* property) {
    const Atom atom = XInternAtom(display, property, False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::optional<long> value;
    if (XGetWindowProperty(display, window, atom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) ==
            Success &&
        count == 1 && format == 32)
        value = *reinterpret_cast<long*>(data);
    // Xlib may allocate a buffer for a property that fails the check above too, so freeing it does
    // not depend on the value having been taken.
    if (data) XFree(data);
    return value;
}

// Both halves of WM_CLASS have to match, the instance "panel" and the class "trayer". The two
// strings belong to the caller once XGetClassHint succeeds.
bool isTrayPanel(Display* display, Window window) {
    XClassHint hint{};
    if (!XGetClassHint(display, window, &hint)) return false;
    const bool panel = hint.res_name && hint.res_class && !std::strcmp(hint.res_name, "panel") &&
                       !std::strcmp(hint.res_class, "trayer");
    XFree(hint.res_name);
    XFree(hint.res_class);
    return panel;
}

// Visits parents before their children, and siblings from the bottom of the stacking order up; the
// window passed in first is not visited itself. The tray mark is handed down: for root, panel,
// icon the visits are (panel, true) and (icon, true). A window that has gone meanwhile just ends
// its branch, provided the caller holds an IgnoringXErrors.
void walk(Display* display, Window window, bool inTray, const std::function<void(Window, bool)>& visit) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) return;
    for (unsigned i = 0; i < count; ++i) {
        const bool tray = inTray || isTrayPanel(display, children[i]);
        visit(children[i], tray);
        walk(display, children[i], tray, visit);
    }
    if (children) XFree(children);
}

} // namespace

// Windows come and go while the tree is walked (a menu closing, the tray
// re-embedding): a request about one that has gone fails with BadWindow,
// which Xlib's default handler turns into the end of the test process.
namespace {
// Xlib disregards the returned value. The failed call still reports failure through its own
// status, which is what the callers test.
int ignoreXErrors(Display*, XErrorEvent*) { return 0; }

// Ignores X errors while it lives; the errors of what was sent meanwhile
// are taken in before the old handler comes back.
class IgnoringXErrors {
public:
    // The first sync lets errors of earlier requests reach the handler that was in place for them.
    // The handler belongs to the whole process and not to one display.
    explicit IgnoringXErrors(Display* display) : display_(display) {
        XSync(display_, False);
        previous_ = XSetErrorHandler(ignoreXErrors);
    }
    ~IgnoringXErrors() {
        XSync(display_, False);
        XSetErrorHandler(previous_);
    }
    IgnoringXErrors(const IgnoringXErrors&) = delete;
    IgnoringXErrors& operator=(const IgnoringXErrors&) = delete;

private:
    Display* display_;
    int (*previous_)(Display*, XErrorEvent*) = nullptr;
};
} // namespace

// Lists windows that carry the pid themselves; a child without the property is left out even under
// a listed parent. The order is that of walk, so the lookups that return the first match return
// the lowest of several siblings in the stacking order.
std::vector<ShellWindow> windowsOf(Display* display, pid_t pid) {
    const IgnoringXErrors ignoring(display);
    std::vector<ShellWindow> found;
    walk(display, DefaultRootWindow(display), false, [&](Window w, bool inTray) {
        const auto owner = cardinal(display, w, "_NET_WM_PID");
        if (!owner || *owner != pid) return;
        ShellWindow shown;
        shown.id = w;
        shown.isInTray = inTray;
        char* name = nullptr;
        if (XFetchName(display, w, &name) && name) shown.name = name;
        if (name) XFree(name);
        XClassHint hint{};
        if (XGetClassHint(display, w, &hint)) {
            if (hint.res_name) shown.instance = hint.res_name;
            XFree(hint.res_name);
            XFree(hint.res_class);
        }
        XTextProperty role{};
        if (XGetTextProperty(display, w, &role, XInternAtom(display, "WM_WINDOW_ROLE", False)) && role.value) {
            shown.role.assign(reinterpret_cast<const char*>(role.value), role.nitems);
            XFree(role.value);
        }
        // If the window goes before this request, the snapshot is still listed but keeps its
        // defaults: not viewable and of size zero, so the lookups pass over it.
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display, w, &attributes)) {
            shown.isViewable = attributes.map_state == IsViewable;
            shown.isOverrideRedirect = attributes.override_redirect;
            shown.width = attributes.width;
            shown.height = attributes.height;
            Window child = 0;
            // The attributes give a position relative to the parent, which for an embedded icon or
            // a framed window is not its place on the screen. Translating its own 0,0 to the root
            // gives coordinates a click can use.
            XTranslateCoordinates(display, w, DefaultRootWindow(display), 0, 0, &shown.x, &shown.y, &child);
        }
        found.push_back(shown);
    });
    return found;
}

std::optional<ShellWindow> trayIconOf(Display* display, pid_t pid) {
    for (const ShellWindow& w : windowsOf(display, pid))
        if (w.isInTray && w.isViewable) return w;
    return std::nullopt;
}

namespace {

// A window touching the edge is still held, one pixel over is not: in an area 1280 wide at 0, a
// window 22 wide is held at x 1258 (ends at 1280) and refused at 1259. Empty windows are refused.
struct Area {
    int x = 0, y = 0, width = 0, height = 0;
    bool holds(const ShellWindow& w) const {
        return w.width > 0 && w.height > 0 && w.x >= x && w.y >= y && w.x + w.width <= x + width &&
               w.y + w.height <= y + height;
    }
};

// Takes the first viewable panel; once it is set, the remaining visits return at once.
std::optional<Area> trayPanelArea(Display* display) {
    std::optional<Area> area;
    const IgnoringXErrors ignoring(display);
    walk(display, DefaultRootWindow(display), false, [&](Window w, bool) {
        if (area || !isTrayPanel(display, w)) return;
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(display, w, &attributes) || attributes.map_state != IsViewable) return;
        Area found{0, 0, attributes.width, attributes.height};
        Window child = 0;
        XTranslateCoordinates(display, w, DefaultRootWindow(display), 0, 0, &found.x, &found.y, &child);
        area = found;
    });
    return area;
}

} // namespace

// With reads of x 10, 34 and 34, the third returns. The loop sleeps between reads and runs no Qt
// events, so it suits icons of another process.
std::optional<ShellWindow> waitForTrayIcon(Display* display, pid_t pid, std::chrono::milliseconds timeout) {
    const Area screen{0, 0, DisplayWidth(display, DefaultScreen(display)),
                      DisplayHeight(display, DefaultScreen(display))};
    std::optional<ShellWindow> last;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        std::optional<ShellWindow> icon = trayIconOf(display, pid);
        const std::optional<Area> panel = trayPanelArea(display);
        if (icon && panel && screen.holds(*icon) && panel->holds(*icon)) {
            if (last && last->x == icon->x && last->y == icon->y && last->width == icon->width &&
                last->height == icon->height)
                return icon;
            last = icon;
        } else {
            // A read with no icon, no panel or an icon out of bounds breaks the row, so the two
            // equal reads must follow one another.
            last.reset();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return std::nullopt;
}

std::string describeWindows(Display* display, pid_t pid) {
    std::string text;
    for (const ShellWindow& w : windowsOf(display, pid))
        text += "window 0x" + QString::number(qulonglong(w.id), 16).toStdString() + " \"" + w.name + "\" at " +
                std::to_string(w.x) + "," + std::to_string(w.y) + " " + std::to_string(w.width) + "x" +
                std::to_string(w.height) + (w.isViewable ? " viewable" : " unmapped") +
                (w.isOverrideRedirect ? " override-redirect" : "") + (w.isInTray ? " in the tray" : "") + "\n";
    Window root = 0, child = 0;
    int x = 0, y = 0, windowX = 0, windowY = 0;
    unsigned mask = 0;
    XQueryPointer(display, DefaultRootWindow(display), &root, &child, &x, &y, &windowX, &windowY, &mask);
    // The deepest window under the pointer is the one a click goes to.
    Window under = child;
    // Each query names the child of the given window that holds the pointer, so the loop goes down
    // a level at a time until there is none. Over the bare root it does not run and the text says
    // 0x0. The x and y reported stay root coordinates at any depth.
    while (child) {
        under = child;
        if (!XQueryPointer(display, under, &root, &child, &x, &y, &windowX, &windowY, &mask)) break;
    }
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    text += "pointer at " + std::to_string(x) + "," + std::to_string(y) + " over 0x" +
            QString::number(qulonglong(under), 16).toStdString() + ", input focus 0x" +
            QString::number(qulonglong(focus), 16).toStdString() + "\n";
    return text;
}

// Climbs from the focused window towards the root, so the answer is true for the focus itself and
// for its ancestors below the root.
bool hasInputFocus(Display* display, Window window) {
    Window focus = 0;
    int revert = 0;
    const IgnoringXErrors ignoring(display);
    XGetInputFocus(display, &focus, &revert);
    bool inside = false;
    // PointerRoot and None are small numbers, never a window's id.
    while (focus > 1 && !inside) {
        if (focus == window) inside = true;
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, focus, &root, &parent, &children, &count)) break;
        if (children) XFree(children);
        // The climb stops below the root: a parent equal to the root becomes 0, which ends the
        // loop.
        focus = parent == root ? 0 : parent;
    }
    return inside;
}

// The role checks are needed because the title alone does not tell these windows apart. The width
// limit also leaves out narrower windows of the same title.
std::optional<ShellWindow> mainWindowOf(Display* display, pid_t pid) {
    for (const ShellWindow& w : windowsOf(display, pid))
        if (!w.isInTray && w.isViewable && !w.isOverrideRedirect && w.name == "Quillotte" && w.width >= 900 &&
            w.role != "panel" && w.role != "panel-backdrop")
            return w;
    return std::nullopt;
}

// The role is compared whole, so "panel-backdrop" does not match.
std::optional<ShellWindow> panelOf(Display* display, pid_t pid) {
    for (const ShellWindow& w : windowsOf(display, pid))
        if (w.role == "panel" && w.isViewable) return w;
    return std::nullopt;
}

std::optional<ShellWindow> popupOf(Display* display, pid_t pid) {
    for (const ShellWindow& w : windowsOf(display, pid))
        if (!w.isInTray && w.isViewable && w.isOverrideRedirect && w.width > 40 && w.height > 40) return w;
    return std::nullopt;
}

// The motion comes first because a button event happens wherever the pointer is. Coordinates are
// the snapshot's, so a window that has moved since is missed. A window of size zero is clicked at
// its x and y.
void clickCentre(Display* display, const ShellWindow& window, unsigned button) {
    XTestFakeMotionEvent(display, -1, window.x + window.width / 2, window.y + window.height / 2, CurrentTime);
    XTestFakeButtonEvent(display, button, True, CurrentTime);
    XTestFakeButtonEvent(display, button, False, CurrentTime);
    XFlush(display);
}

// The wait accepts whatever popupOf finds, so a pop-up that was open before the click counts as
// well.
bool openTrayMenu(Display* display, pid_t pid) {
    const auto icon = waitForTrayIcon(display, pid);
    if (!icon) return false;
    clickCentre(display, *icon, 3);
    return eventually([&] { return popupOf(display, pid).has_value(); });
}

void movePointer(Display* display, int x, int y) {
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    XFlush(display);
}

// With an empty event mask the message goes to the client that created the window. That client
// decides whether to close, so the window may outlive this call.
void requestClose(Display* display, Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

// Width and height must be above zero: a negative one would turn into a huge unsigned number. A
// window manager may alter the request.
void moveResize(Display* display, Window window, int x, int y, int width, int height) {
    XMoveResizeWindow(display, window, x, y, unsigned(width), unsigned(height));
    XFlush(display);
}

// Heights from 41 to 60 satisfy popupOf as well: a window of 200 x 50 is found by both.
std::optional<ShellWindow> tooltipOf(Display* display, pid_t pid) {
    for (const ShellWindow& w : windowsOf(display, pid))
        if (!w.isInTray && w.isViewable && w.isOverrideRedirect && w.height <= 60 && w.width > 40) return w;
    return std::nullopt;
}

QImage screenArea(Display* display, int x, int y, int width, int height) {
    const int screenWidth = DisplayWidth(display, DefaultScreen(display));
    const int screenHeight = DisplayHeight(display, DefaultScreen(display));
    x = std::max(0, x);
    y = std::max(0, y);
    // On a screen 1280 wide, x 1200 with width 200 gives 80; x 1300 gives -20 and so a null image.
    // XGetImage fails with BadMatch when the rectangle leaves the root window.
    width = std::min(width, screenWidth - x);
    height = std::min(height, screenHeight - y);
    if (width <= 0 || height <= 0) return {};
    XImage* shot =
        XGetImage(display, DefaultRootWindow(display), x, y, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    if (!shot) return {};
    // RGB32 wants the top byte set, hence the 0xFF000000. The pixel is copied as it stands, which
    // takes the server's layout to be 0xRRGGBB.
    QImage image(width, height, QImage::Format_RGB32);
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            image.setPixel(column, row, QRgb(XGetPixel(shot, column, row) | 0xFF000000u));
    XDestroyImage(shot);
    return image;
}

// QImage picks the file format from the path's suffix. False when the area is empty or the file
// cannot be written.
bool saveScreenArea(Display* display, int x, int y, int width, int height, const std::string& path) {
    const QImage image = screenArea(display, x, y, width, height);
    return !image.isNull() && image.save(QString::fromStdString(path));
}

} // namespace quillotte::testing
