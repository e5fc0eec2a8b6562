#include "Platform/X11/X11Connection.h"

#include "Platform/X11/XlibThreads.h"

#include <X11/Xlib.h>

#include <mutex>

namespace quillotte::platform {

namespace {

thread_local X11ErrorTrap* currentTrap = nullptr;

std::recursive_mutex& extensionRecords() {
    static std::recursive_mutex mutex;
    return mutex;
}

int onProtocolError(Display* display, XErrorEvent* event);

void installErrorHandlerOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        initialiseXlibThreads();
        XSetErrorHandler(onProtocolError);
    });
}

void onConnectionLost(Display*, void* lost) { *static_cast<bool*>(lost) = true; }

// The I/O error handler is process-wide; ours returns, so Xlib goes on to
// the connection's own exit handler, which only marks it lost.
int onIoError(Display*) { return 0; }

} // namespace

int recordX11Error(Display* display, void* event) {
    if (currentTrap && currentTrap->display_ == display) {
        currentTrap->errorCode_ = static_cast<XErrorEvent*>(event)->error_code;
    }
    return 0;
}

namespace {
int onProtocolError(Display* display, XErrorEvent* event) { return recordX11Error(display, event); }
} // namespace

std::unique_ptr<X11Connection> X11Connection::open(const char* displayName) {
    installErrorHandlerOnce();
    Display* display = XOpenDisplay(displayName);
    if (!display) return nullptr;
    auto lost = std::make_shared<bool>(false);
    XSetIOErrorHandler(onIoError);
    XSetIOErrorExitHandler(display, onConnectionLost, lost.get());
    return std::unique_ptr<X11Connection>(new X11Connection(display, std::move(lost)));
}

X11Connection::X11Connection(Display* display, std::shared_ptr<bool> lost) : display_(display), lost_(std::move(lost)) {}

X11Connection::~X11Connection() {
    // A lost connection is left alone: closing it would only raise the same
    // I/O error again.
    if (*lost_) return;
    X11ExtensionGuard guard;
    XCloseDisplay(display_);
}

X11ExtensionGuard::X11ExtensionGuard() : lock_(extensionRecords()) {}

int X11Connection::fileDescriptor() const { return ConnectionNumber(display_); }

X11ErrorTrap::X11ErrorTrap(Display* display) : display_(display), previous_(currentTrap) { currentTrap = this; }

X11ErrorTrap::~X11ErrorTrap() {
    XSync(display_, False);
    currentTrap = previous_;
}

bool X11ErrorTrap::failed() {
    XSync(display_, False);
    return errorCode_ != 0;
}

} // namespace quillotte::platform
