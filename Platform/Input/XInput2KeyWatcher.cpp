/*
 * Watches the whole X keyboard through raw XInput events on the root window, over an X connection
 * of its own. runSlice waits on the X socket and the wake eventfd, passes raw keys through
 * tracker_ and hands the resulting events to the handler once reading is done. After a lost
 * connection it waits on the wake-up alone until enable() has opened a new one, and the next slice
 * then brings the tracker in line with the keys held. maskLoneModifier taps a key of its own,
 * which runSlice recognises by maskKeyCode_ and leaves out.
 */
#include "Platform/Input/XInput2KeyWatcher.h"

#include "Platform/Input/LinuxKeyCodes.h"
#include "Platform/X11/X11Connection.h"

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>

#include <poll.h>
#include <sys/eventfd.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <vector>

namespace quillotte::platform {

namespace {

MonotonicTime uptimeNow() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return MonotonicTime{static_cast<std::int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec};
}

// The XInput opcode when the server has XInput 2.2, and raw key events
// selected on the root window.
std::optional<int> selectRawKeyEvents(Display* display) {
    X11ExtensionGuard guard;
    int opcode = 0, event = 0, error = 0;
    if (!XQueryExtension(display, "XInputExtension", &opcode, &event, &error)) return std::nullopt;
    int major = 2, minor = 2;
    if (XIQueryVersion(display, &major, &minor) != Success || major < 2 || (major == 2 && minor < 2))
        return std::nullopt;
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(bits, XI_RawKeyPress);
    XISetMask(bits, XI_RawKeyRelease);
    // Master devices only: with the physical devices selected as well, one key press would be
    // reported more than once.
    XIEventMask mask{XIAllMasterDevices, static_cast<int>(sizeof bits), bits};
    X11ErrorTrap trap(display);
    XISelectEvents(display, DefaultRootWindow(display), &mask, 1);
    if (trap.failed()) return std::nullopt;
    return opcode;
}

} // namespace

// Server times are 32-bit milliseconds that wrap after about 49.7 days; this finds the full time
// nearest to now, on the assumption that both count from the same start. With now at 4294967300 ms
// (4 after the wrap) and a stamp of 4294967290, the 32-bit difference is 10, so the result is
// 4294967290 ms. The signed difference also lets a stamp lie slightly ahead of now.
MonotonicTime XInput2KeyWatcher::unwrapServerTime(std::uint32_t serverMilliseconds, MonotonicTime now) {
    const std::int64_t nowMs = now.nanoseconds / 1'000'000;
    const auto behind = static_cast<std::int32_t>(static_cast<std::uint32_t>(nowMs) - serverMilliseconds);
    return MonotonicTime{(nowMs - behind) * 1'000'000};
}

bool XInput2KeyWatcher::isAvailable() {
    auto connection = X11Connection::open();
    return connection && selectRawKeyEvents(connection->display()).has_value();
}

tl::expected<std::unique_ptr<XInput2KeyWatcher>, std::string> XInput2KeyWatcher::create() {
    auto connection = X11Connection::open();
    if (!connection) return tl::unexpected(std::string("no X display"));
    const auto opcode = selectRawKeyEvents(connection->display());
    if (!opcode) return tl::unexpected(std::string("the X server lacks XInput 2.2"));
    const int wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wakeFd < 0) return tl::unexpected(std::string("no eventfd"));
    std::unique_ptr<XInput2KeyWatcher> watcher(new XInput2KeyWatcher(std::move(connection), *opcode, wakeFd));
    // Keys already held when the watch begins count as held.
    watcher->tracker_.resynchronise(watcher->heldKeys(), uptimeNow());
    return watcher;
}

XInput2KeyWatcher::XInput2KeyWatcher(std::unique_ptr<X11Connection> connection, int opcode, int wakeFd)
    : connection_(std::move(connection)), opcode_(opcode), wakeFd_(wakeFd) {}

XInput2KeyWatcher::~XInput2KeyWatcher() { close(wakeFd_); }

std::set<unsigned> XInput2KeyWatcher::heldKeys() {
    std::set<unsigned> held;
    char keys[32] = {};
    XQueryKeymap(connection_->display(), keys);
    for (unsigned x = 0; x < 256; ++x) {
        // One bit per key code, lowest bit first: code 38 is bit 6 of byte 4.
        if ((keys[x / 8] >> (x % 8)) & 1) {
            if (x >= LinuxKeyCodes::x11Offset) held.insert(x - LinuxKeyCodes::x11Offset);
        }
    }
    return held;
}

void XInput2KeyWatcher::runSlice(Duration slice, const Handler& handle) {
    if (connection_->isLost()) {
        // Nothing to wait on but the wake-up.
        pollfd p{wakeFd_, POLLIN, 0};
        poll(&p, 1, static_cast<int>(std::clamp<std::int64_t>(wholeNanoseconds(slice) / 1'000'000, 0, 2000)));
        std::uint64_t count = 0;
        [[maybe_unused]] auto n = read(wakeFd_, &count, sizeof count);
        return;
    }
    Display* display = connection_->display();
    if (resynchronise_) {
        resynchronise_ = false;
        // Keys may have changed while no connection was there to report them, so the tracker gets
        // the keys held now, and the events it returns go out before any new one.
        for (const KeyEvent& e : tracker_.resynchronise(heldKeys(), uptimeNow())) handle(e);
    }
    // Reading XInput events looks this connection up in libXi's shared
    // record, which another connection may be leaving meanwhile.
    std::optional<X11ExtensionGuard> guard(std::in_place);
    // Events that Xlib has already read into its queue would not wake poll, so the socket is
    // waited on just when that queue is empty.
    if (XPending(display) == 0) {
        // Released for the wait, which can last the whole slice, and taken again before Xlib is
        // read.
        guard.reset();
        pollfd fds[2] = {{connection_->fileDescriptor(), POLLIN, 0}, {wakeFd_, POLLIN, 0}};
        const auto timeoutMs = std::clamp<std::int64_t>(wholeNanoseconds(slice) / 1'000'000, 0, 1'000'000);
        const int ready = poll(fds, 2, static_cast<int>(timeoutMs));
        if (ready > 0 && (fds[1].revents & POLLIN)) {
            std::uint64_t count = 0;
            [[maybe_unused]] auto n = read(wakeFd_, &count, sizeof count);
        }
        guard.emplace();
    }
    // XPending reads what the socket holds; a dead socket marks the
    // connection lost through the exit handler.
    std::vector<KeyEvent> events;
    while (!connection_->isLost() && XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (connection_->isLost()) break;
        XGenericEventCookie* cookie = &event.xcookie;
        // XGetEventData allocates the event's data, so whatever gets past this line has to reach
        // XFreeEventData below.
        if (cookie->type != GenericEvent || cookie->extension != opcode_ || !XGetEventData(display, cookie)) continue;
        if (cookie->evtype == XI_RawKeyPress || cookie->evtype == XI_RawKeyRelease) {
            const auto* raw = static_cast<const XIRawEvent*>(cookie->data);
            const auto code = static_cast<unsigned>(raw->detail);
            if (code >= LinuxKeyCodes::x11Offset && code != maskKeyCode_) {
                using T = KeyStateTracker::Transition;
                // Release is tested first, so the repeat flag counts for presses alone.
                const T transition = cookie->evtype == XI_RawKeyRelease ? T::release
                                     : (raw->flags & XIKeyRepeat)        ? T::repeat
                                                                         : T::press;
                const MonotonicTime at = unwrapServerTime(static_cast<std::uint32_t>(raw->time), uptimeNow());
                events.push_back(tracker_.handle(code - LinuxKeyCodes::x11Offset, transition, at));
            }
        }
        XFreeEventData(display, cookie);
    }
    // The handler runs without the guard, so it may call methods that take one themselves, as
    // maskLoneModifier does.
    guard.reset();
    for (const KeyEvent& e : events) handle(e);
}

bool XInput2KeyWatcher::isEnabled() { return !connection_->isLost(); }

bool XInput2KeyWatcher::enable() {
    if (!connection_->isLost()) return true;
    // The new connection replaces the lost one after its events are selected; a failure before
    // that changes nothing, and enable() can be called again.
    auto connection = X11Connection::open();
    if (!connection) return false;
    const auto opcode = selectRawKeyEvents(connection->display());
    if (!opcode) return false;
    connection_ = std::move(connection);
    opcode_ = *opcode;
    // Left to the next runSlice, which has a handler to give the events to.
    resynchronise_ = true;
    return true;
}

namespace {

// The lowest key code without a symbol at any level, or 0.
unsigned keyCodeWithoutSymbols(Display* display) {
    int minCode = 0, maxCode = 0;
    XDisplayKeycodes(display, &minCode, &maxCode);
    int perCode = 0;
    KeySym* symbols = XGetKeyboardMapping(display, static_cast<KeyCode>(minCode), maxCode - minCode + 1, &perCode);
    if (!symbols) return 0;
    unsigned found = 0;
    for (int code = minCode; code <= maxCode && found == 0; ++code) {
        // The table holds perCode symbols for each code, starting at minCode: with minCode 8 and
        // perCode 7, the row of code 10 starts at index 14.
        const KeySym* row = symbols + static_cast<std::ptrdiff_t>(code - minCode) * perCode;
        if (std::all_of(row, row + perCode, [](KeySym s) { return s == NoSymbol; }))
            found = static_cast<unsigned>(code);
    }
    XFree(symbols);
    return found;
}

} // namespace

// Taps a key that has no symbol, so that a modifier held meanwhile does not look as if it was
// pressed alone. Without the XTest extension, or when every code has a symbol, nothing is sent.
void XInput2KeyWatcher::maskLoneModifier() {
    if (connection_->isLost()) return;
    Display* display = connection_->display();
    X11ExtensionGuard guard;
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display, &event, &error, &major, &minor)) return;
    const unsigned code = keyCodeWithoutSymbols(display);
    if (code == 0) return;
    // Set before the key goes down: its raw events come back on this
    // connection and must not count as a key the user pressed.
    maskKeyCode_ = code;
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    // Handled by the server before we return, so the key comes before any
    // later change of the trigger.
    XSync(display, False);
}

void XInput2KeyWatcher::wake() {
    // The eventfd adds these up, so several wakes before a read end one wait, not several.
    const std::uint64_t one = 1;
    [[maybe_unused]] auto n = write(wakeFd_, &one, sizeof one);
}

} // namespace quillotte::platform
