#pragma once

#include <memory>
#include <mutex>
#include <string>

struct _XDisplay;

namespace quillotte::platform {

// One Xlib connection of our own. Xlib's defaults end the process on a
// protocol error (a window that vanished between two calls) and on a lost
// connection; here a protocol error is recorded by X11ErrorTrap, and a lost
// connection marks the connection lost instead (every later use is skipped).
// Not thread-safe: its owner serialises all use. Closing the connection
// takes the X11ExtensionGuard.
class X11Connection {
public:
    // None when no X server answers at `displayName` (null: $DISPLAY).
    static std::unique_ptr<X11Connection> open(const char* displayName = nullptr);
    ~X11Connection();
    X11Connection(const X11Connection&) = delete;
    X11Connection& operator=(const X11Connection&) = delete;

    _XDisplay* display() const { return display_; }
    int fileDescriptor() const;
    // True once Xlib reported the connection lost.
    bool isLost() const { return *lost_; }

private:
    X11Connection(_XDisplay* display, std::shared_ptr<bool> lost);

    _XDisplay* display_;
    std::shared_ptr<bool> lost_;
};

// The Xlib extension libraries (XInput, XTest) keep one process-wide record
// of the connections that use them, without a lock of their own, XInitThreads
// or not: a connection joins it on its first call of the extension and leaves
// it when it closes, and libXi frees the whole record when its last
// connection closes. A thread that makes its first XInput call while another
// closes the last XInput connection writes into freed memory. Hold this guard
// around the first call of an extension on a new connection, around reading
// events of an extension while other connections may come and go, and while
// closing (X11Connection does). Any thread; it may be taken again on the
// thread that holds it.
class X11ExtensionGuard {
public:
    X11ExtensionGuard();
    X11ExtensionGuard(const X11ExtensionGuard&) = delete;
    X11ExtensionGuard& operator=(const X11ExtensionGuard&) = delete;

private:
    std::unique_lock<std::recursive_mutex> lock_;
};

// While it lives, protocol errors on this thread are recorded instead of
// ending the process. `failed()` syncs with the server first, so it covers
// every request made since the trap began.
class X11ErrorTrap {
public:
    explicit X11ErrorTrap(_XDisplay* display);
    ~X11ErrorTrap();
    X11ErrorTrap(const X11ErrorTrap&) = delete;
    X11ErrorTrap& operator=(const X11ErrorTrap&) = delete;

    bool failed();

private:
    _XDisplay* display_;
    X11ErrorTrap* previous_;
    int errorCode_ = 0;
    friend int recordX11Error(_XDisplay*, void*);
};

} // namespace quillotte::platform
