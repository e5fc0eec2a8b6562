/*
 * Arranges windows, focus, clipboard requests and key events on an X server through plain Xlib and
 * XTest. Methods that change the server's state end in XSync, so the server has processed the
 * change before the test looks at it through another connection. Keys sent by press() are
 * remembered until release(), and the destructor lets go of the rest. Querying XTest and closing a
 * display are done while holding a platform::X11ExtensionGuard.
 */
#include "Platform/tests/desktop/helpers/support/X11TestDesktop.h"

#include "Platform/X11/X11Connection.h"

// gtest before Xlib, whose macros (None, Bool, ...) break gtest's headers.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <thread>
#include <vector>

namespace quillotte::testing {

// The condition is tested before the deadline, so it runs at least once even with a timeout of
// zero, and once more after the last sleep. The steady clock keeps changes of the system time out
// of the wait.
bool eventually(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        if (condition()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

std::unique_ptr<X11TestDesktop> X11TestDesktop::connect() {
    Display* display = XOpenDisplay(nullptr);
    // EXPECT records the failure but does not leave the function, hence the separate null check.
    EXPECT_NE(display, nullptr) << "no X display: run the desktop tests inside scripts/with-desktop.sh";
    if (!display) return nullptr;
    int event = 0, error = 0, major = 0, minor = 0;
    platform::X11ExtensionGuard guard;
    EXPECT_TRUE(XTestQueryExtension(display, &event, &error, &major, &minor)) << "the X server lacks XTest";
    return std::unique_ptr<X11TestDesktop>(new X11TestDesktop(display));
}

X11TestDesktop::~X11TestDesktop() {
    for (unsigned keycode : pressed_) XTestFakeKeyEvent(display_, keycode, False, CurrentTime);
    XSync(display_, False);
    platform::X11ExtensionGuard guard;
    XCloseDisplay(display_);
}

// Opens its own connection because it is static and must work when no X11TestDesktop exists. The
// result is also empty when there is no display or no XTest.
std::vector<unsigned> X11TestDesktop::releaseEveryHeldKey() {
    std::vector<unsigned> released;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return released;
    {
        platform::X11ExtensionGuard guard;
        int event = 0, error = 0, major = 0, minor = 0;
        if (XTestQueryExtension(display, &event, &error, &major, &minor)) {
            char keys[32] = {};
            XQueryKeymap(display, keys);
            // The keymap has one bit per key code, and X key codes start at 8. Code 38 is bit 6 of
            // byte 4.
            for (unsigned code = 8; code < 256; ++code) {
                if ((keys[code / 8] >> (code % 8)) & 1) {
                    XTestFakeKeyEvent(display, code, False, CurrentTime);
                    released.push_back(code);
                }
            }
            XSync(display, False);
        }
        XCloseDisplay(display);
    }
    return released;
}

unsigned long X11TestDesktop::createWindow(const std::string& instanceName, const std::string& className,
                                           std::int32_t pid) {
    const Window window = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 10, 10, 200, 100, 0, 0, 0);
    // XClassHint takes pointers to non-const, zero-terminated text, so the names are copied into
    // buffers that outlive the call.
    std::vector<char> instance(instanceName.begin(), instanceName.end());
    instance.push_back('\0');
    std::vector<char> cls(className.begin(), className.end());
    cls.push_back('\0');
    XClassHint hint{instance.data(), cls.data()};
    XSetClassHint(display_, window, &hint);
    // Xlib reads format 32 data as an array of long, even where long has 64 bits; passing the
    // address of the 32-bit pid would make it read past the value.
    const long pidValue = pid;
    XChangeProperty(display_, window, XInternAtom(display_, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pidValue), 1);
    XMapRaised(display_, window);
    XSync(display_, False);
    return window;
}

void X11TestDesktop::destroyWindow(unsigned long window) {
    XDestroyWindow(display_, window);
    XSync(display_, False);
}

void X11TestDesktop::makeFrontmost(unsigned long window) {
    // Widened to long for the same reason as the pid in createWindow().
    const long value = static_cast<long>(window);
    XChangeProperty(display_, DefaultRootWindow(display_), XInternAtom(display_, "_NET_ACTIVE_WINDOW", False),
                    XA_WINDOW, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&value), 1);
    // The window must be viewable, otherwise the server answers with a BadMatch error.
    XSetInputFocus(display_, window, RevertToPointerRoot, CurrentTime);
    XSync(display_, False);
}

void X11TestDesktop::clearActiveWindowProperty() {
    XDeleteProperty(display_, DefaultRootWindow(display_), XInternAtom(display_, "_NET_ACTIVE_WINDOW", False));
    XSync(display_, False);
}

void X11TestDesktop::focusWithoutActiveWindowProperty(unsigned long window) {
    // Removed first, so that no name left by an earlier makeFrontmost() contradicts the new focus.
    clearActiveWindowProperty();
    XSetInputFocus(display_, window, RevertToPointerRoot, CurrentTime);
    XSync(display_, False);
}

std::optional<std::string> X11TestDesktop::askForClipboard(unsigned long window, const std::string& target,
                                                           const std::function<void()>& serve) {
    const Atom property = XInternAtom(display_, "QUILLOTTE_TEST_CLIPBOARD", False);
    // The owner is asked to store its answer in `property` on `window` and then to send a
    // SelectionNotify, which the loop below waits for.
    XConvertSelection(display_, XInternAtom(display_, "CLIPBOARD", False), XInternAtom(display_, target.c_str(), False),
                      property, window, CurrentTime);
    XFlush(display_);
    XEvent event{};
    const bool answered = eventually([&] {
        // Served before each look at the queue: if this process owns the clipboard, the answer
        // cannot arrive until it has handled the request.
        if (serve) serve();
        return XCheckTypedWindowEvent(display_, window, SelectionNotify, &event) == True;
    });
    // A notification whose property is 0 is a refusal, distinct from the timeout but reported
    // alike.
    if (!answered || event.xselection.property == 0) return std::nullopt;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // The length counts 32-bit units, so 1 << 20 asks for up to 4 MiB. True deletes the property
    // once it is read to its end, leaving nothing for the next request to find.
    XGetWindowProperty(display_, window, property, 0, 1 << 20, True, AnyPropertyType, &type, &format, &count, &after,
                       &data);
    std::string bytes;
    if (data) bytes.assign(reinterpret_cast<const char*>(data), count * static_cast<unsigned long>(format / 8));
    if (data) XFree(data);
    return bytes;
}

void X11TestDesktop::press(unsigned keycode) {
    // Noted before the event is sent, so the destructor covers the key from the moment it can be
    // down.
    pressed_.insert(keycode);
    XTestFakeKeyEvent(display_, keycode, True, CurrentTime);
    XSync(display_, False);
}

void X11TestDesktop::release(unsigned keycode) {
    pressed_.erase(keycode);
    XTestFakeKeyEvent(display_, keycode, False, CurrentTime);
    XSync(display_, False);
}

} // namespace quillotte::testing
