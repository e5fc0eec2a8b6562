/*
 * Serves a drop-down panel from two threads, each with an X connection of its own. A background
 * thread reads button presses, changes of the active window and moves of the anchor, while the
 * main thread's calls use a second connection opened when first needed. Starting or stopping a
 * watch only publishes a generation number and wakes the thread, which then changes what it
 * selects. Each event is posted back to the main thread with the generation it was read under, and
 * is dropped there if another watch, or none, is current.
 */
#include "Platform/Panel/X11PanelWindowServices.h"

#include "DictationCore/Concurrency/Executor.h"
#include "Platform/X11/X11Connection.h"

#include <QGuiApplication>
#include <QScreen>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace quillotte::platform {

// What the two threads share: the atomics and wakeFd carry requests to the background thread,
// posted closures bring events back. Once that thread has started, connection and anchorChain are
// used by it alone.
struct X11PanelWindowServices::Impl {
    std::unique_ptr<X11Connection> connection;
    std::unique_ptr<X11Connection> mainConnection;
    int opcode = 0;
    int wakeFd = -1;
    Executor* main = nullptr;
    Atom activeAtom = 0;

    // Main thread only: the watch and the generation it runs as (0: none).
    // Posted events hold it, so they outlive the services harmlessly.
    struct Delivery {
        Watch watch;
        std::uint64_t current = 0;
    };
    std::shared_ptr<Delivery> delivery = std::make_shared<Delivery>();
    // Only counts up, so an old event cannot match a later watch: with watch 2 current, an event
    // tagged 1 is dropped.
    std::uint64_t generation = 0;
    std::atomic<std::uint64_t> wanted{0}; // what the thread selects for; 0: nothing
    std::atomic<NativeWindowId> anchor{0}; // the wanted watch's anchor window; 0: none
    std::vector<Window> anchorChain;       // the thread's: the windows it selected on
    std::atomic<bool> stopping{false};
    std::thread thread;

    Display* mainDisplay();
    // Whether a window manager runs that moves the focus on request
    // (_NET_ACTIVE_WINDOW in its _NET_SUPPORTED); none does on the test desktop.
    bool managerActivates(Display* display) const;

    // Adds one to the eventfd's counter, which ends the thread's poll. The counter stays readable
    // until it is read, so a wake that comes just before the poll is not lost, and several wakes
    // merge into one without harm because the thread reads the latest wanted.
    void wake() const {
        const std::uint64_t one = 1;
        [[maybe_unused]] auto n = write(wakeFd, &one, sizeof one);
    }

    // Runs on the background thread and replaces its whole selection. With `on` false the masks
    // are empty, which silences the root and the old chain.
    void select(bool on) {
        Display* display = connection->display();
        const Window root = DefaultRootWindow(display);
        unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
        if (on) {
            // Raw presses are reported on the root whichever program's window is under the
            // pointer.
            XISetMask(bits, XI_RawButtonPress);
        }
        XIEventMask mask{XIAllMasterDevices, static_cast<int>(sizeof bits), bits};
        X11ExtensionGuard guard;
        // The chain's windows belong to other programs and may be destroyed between any two
        // requests here; Xlib's default handler would end the process on such an error.
        X11ErrorTrap trap(display);
        XISelectEvents(display, root, &mask, 1);
        XSelectInput(display, root, on ? PropertyChangeMask : NoEventMask);
        // The old chain is released first: its windows may no longer hold the anchor, and their
        // moves would still be reported.
        for (Window w : anchorChain) XSelectInput(display, w, NoEventMask);
        anchorChain.clear();
        // The icon's window and those that hold it, up to the root: a tray
        // moves the window it gave the icon, not the icon's own.
        for (Window w = on ? Window(anchor.load()) : 0; w != 0 && w != root;) {
            // An icon in a socket in a tray on the root gives the chain icon, socket, tray; the
            // root itself is left out. An anchor of 0 gives an empty chain.
            anchorChain.push_back(w);
            Window treeRoot = 0, parent = 0;
            Window* children = nullptr;
            unsigned count = 0;
            // A window that has gone ends the walk; what was found up to there is still selected
            // on.
            if (!XQueryTree(display, w, &treeRoot, &parent, &children, &count)) break;
            if (children) XFree(children);
            w = parent;
        }
        for (Window w : anchorChain) XSelectInput(display, w, StructureNotifyMask);
        XFlush(display);
        (void)trap.failed();
    }

    // Reads the active window from the root's property. A missing property, another format or the
    // id 0 all give none.
    std::optional<NativeWindowId> activeWindow() {
        Display* display = connection->display();
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        X11ErrorTrap trap(display);
        const int status = XGetWindowProperty(display, DefaultRootWindow(display), activeAtom, 0, 1, False, XA_WINDOW,
                                              &type, &format, &count, &after, &data);
        std::optional<NativeWindowId> window;
        if (status == Success && data && count == 1 && format == 32) {
            // Xlib returns format 32 items as longs, so a 32-bit read would have the wrong stride
            // where long has 64 bits.
            const unsigned long id = *reinterpret_cast<unsigned long*>(data);
            if (id != 0) window = NativeWindowId(id);
        }
        if (data) XFree(data);
        return window;
    }

    // Hands one event to the watch of `watched` on the main thread.
    void deliver(std::uint64_t watched, std::function<void(const Watch&)> call) {
        main->post([delivery = delivery, watched, call = std::move(call)] {
            // Events read while nothing was selected carry 0. Without the first test they would
            // match `current`, which is also 0 when no watch runs.
            if (watched == 0 || watched != delivery->current) return;
            const Watch watch = delivery->watch; // the callback may stop the watch
            call(watch);
        });
    }

    // Handles everything that is queued and returns without waiting. `selected` is the generation
    // each event is tagged with; run() holds the extension guard around the call.
    void readEvents(std::uint64_t selected) {
        Display* display = connection->display();
        while (!connection->isLost() && XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            // A window of the chain moves by its own configure, or by its
            // gravity when the window holding it is resized (a tray that
            // shrinks as an icon goes); given another parent, the chain is
            // chosen again from the anchor up.
            if (event.type == ConfigureNotify || event.type == GravityNotify || event.type == ReparentNotify) {
                if (event.type == ReparentNotify) select(selected != 0);
                // Every such event is passed on, so a rearrangement that moves several windows of
                // the chain runs the callback several times.
                deliver(selected, [](const Watch& w) {
                    if (w.onAnchorMoved) w.onAnchorMoved();
                });
                continue;
            }
            if (event.type == PropertyNotify && event.xproperty.atom == activeAtom) {
                // The event says only that the property changed, so its value is read now; after
                // two quick changes the later window may be reported twice.
                const std::optional<NativeWindowId> window = activeWindow();
                deliver(selected, [window](const Watch& w) {
                    if (w.onActiveWindow) w.onActiveWindow(window);
                });
                continue;
            }
            XGenericEventCookie* cookie = &event.xcookie;
            if (cookie->type != GenericEvent || cookie->extension != opcode || !XGetEventData(display, cookie))
                continue;
            // Buttons 4 to 7 are the wheel's steps, up, down, left and
            // right: a scroll, not a press.
            const auto* raw = static_cast<const XIRawEvent*>(cookie->data);
            // Details 1 to 3 and 8 upwards pass, so a side button counts as a press while 5, a
            // wheel step, does not.
            if (cookie->evtype == XI_RawButtonPress && (raw->detail < 4 || raw->detail > 7)) {
                Window root = 0, child = 0;
                int rx = 0, ry = 0, wx = 0, wy = 0;
                unsigned mask = 0;
                // A raw event carries no position on the desktop, so the server is asked where the
                // pointer is now.
                XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rx, &ry, &wx, &wy, &mask);
                deliver(selected, [rx, ry](const Watch& w) {
                    if (w.onPress) w.onPress(rx, ry);
                });
            }
            // Pairs with the XGetEventData above, which allocated the cookie's data; the earlier
            // `continue` is taken only where there is none to free.
            XFreeEventData(display, cookie);
        }
    }

    // The background thread's loop: take up the wanted watch, wait for the server or a wake, then
    // read what came. It ends when stopping is set or the connection is lost.
    void run() {
        std::uint64_t selected = 0;
        Display* display = connection->display();
        while (!stopping.load()) {
            const std::uint64_t want = wanted.load();
            // Each new watch selects afresh: its anchor may be another window.
            if (want != selected) select(want != 0);
            selected = want;
            bool pending = false;
            {
                // Reading XInput events looks this connection up in libXi's
                // shared record, which another connection may be leaving.
                X11ExtensionGuard guard;
                pending = XPending(display) > 0;
            }
            // Polled only when Xlib's own queue is empty: events it has already taken off the
            // socket would not make the descriptor readable. The guard above is released by now,
            // so other connections are not held up while this thread sleeps.
            if (!pending) {
                pollfd fds[2] = {{connection->fileDescriptor(), POLLIN, 0}, {wakeFd, POLLIN, 0}};
                // Waits two seconds at most, then the loop looks at stopping and wanted again even
                // without a wake.
                const int ready = poll(fds, 2, 2000);
                if (ready > 0 && (fds[1].revents & POLLIN)) {
                    std::uint64_t count = 0;
                    // Resets the counter to zero; otherwise each later poll would return at once
                    // and the loop would spin.
                    [[maybe_unused]] auto n = read(wakeFd, &count, sizeof count);
                }
            }
            X11ExtensionGuard guard;
            readEvents(selected);
            if (connection->isLost()) return;
        }
    }
};

// Checks all that the thread depends on before starting it, so that a failure comes back as a
// reason and no thread is left running.
tl::expected<std::unique_ptr<X11PanelWindowServices>, std::string> X11PanelWindowServices::create(Executor& main) {
    auto impl = std::make_unique<Impl>();
    impl->connection = X11Connection::open();
    if (!impl->connection) return tl::unexpected(std::string("no X display"));
    Display* display = impl->connection->display();
    {
        X11ExtensionGuard guard;
        int event = 0, error = 0;
        if (!XQueryExtension(display, "XInputExtension", &impl->opcode, &event, &error))
            return tl::unexpected(std::string("the X server lacks XInput"));
        // The call takes the version this client wants and puts the server's answer in its place:
        // a server that answers 2.0 leaves minor at 0 and is refused.
        int major = 2, minor = 2;
        if (XIQueryVersion(display, &major, &minor) != Success || major < 2 || (major == 2 && minor < 2))
            return tl::unexpected(std::string("the X server lacks XInput 2.2"));
    }
    impl->wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (impl->wakeFd < 0) return tl::unexpected(std::string("no eventfd"));
    impl->main = &main;
    impl->activeAtom = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    // Moving the unique_ptr below does not move the Impl, so this pointer stays good until the
    // destructor, which joins the thread first.
    Impl* raw = impl.get();
    impl->thread = std::thread([raw] { raw->run(); });
    return std::unique_ptr<X11PanelWindowServices>(new X11PanelWindowServices(std::move(impl)));
}

X11PanelWindowServices::X11PanelWindowServices(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}

// Events already posted find `current` at 0 and do nothing. stopping is set before the wake so
// that the woken thread sees it, and the descriptor is closed only after the join because the
// thread polls it.
X11PanelWindowServices::~X11PanelWindowServices() {
    d->delivery->current = 0;
    d->delivery->watch = {};
    d->stopping.store(true);
    d->wanted.store(0);
    d->wake();
    if (d->thread.joinable()) d->thread.join();
    close(d->wakeFd);
}

// Opened at the first call and then kept. Once lost it is not opened again, and callers treat null
// as nothing to do or nothing known.
Display* X11PanelWindowServices::Impl::mainDisplay() {
    // The main thread's own connection: the watch's belongs to its thread.
    if (!mainConnection) mainConnection = X11Connection::open();
    if (!mainConnection || mainConnection->isLost()) return nullptr;
    return mainConnection->display();
}

// A root without the property, as when no window manager has set it, counts as not supporting the
// request.
bool X11PanelWindowServices::Impl::managerActivates(Display* display) const {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom supported = XInternAtom(display, "_NET_SUPPORTED", False);
    bool found = false;
    if (XGetWindowProperty(display, DefaultRootWindow(display), supported, 0, 4096, False, XA_ATOM, &type, &format,
                           &count, &after, &data) == Success &&
        data && format == 32) {
        const auto* atoms = reinterpret_cast<const unsigned long*>(data);
        // activeAtom was interned on the other connection; atoms belong to the server, so it holds
        // on this one too.
        for (unsigned long i = 0; i < count && !found; ++i) found = atoms[i] == activeAtom;
    }
    if (data) XFree(data);
    return found;
}

// Writes the desktop, the states and the role as properties of the window; each replaces the value
// that was there.
void X11PanelWindowServices::preparePanelWindow(NativeWindowId window, const std::string& role) {
    Display* display = d->mainDisplay();
    if (!display) return;
    X11ErrorTrap trap(display);
    const Atom desktop = XInternAtom(display, "_NET_WM_DESKTOP", False);
    // A long because Xlib reads format 32 data as longs; the value stands for all desktops.
    const long all = 0xFFFFFFFF;
    XChangeProperty(display, Window(window), desktop, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&all), 1);
    const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
    const Atom states[] = {XInternAtom(display, "_NET_WM_STATE_STICKY", False),
                           XInternAtom(display, "_NET_WM_STATE_ABOVE", False),
                           XInternAtom(display, "_NET_WM_STATE_SKIP_TASKBAR", False),
                           XInternAtom(display, "_NET_WM_STATE_SKIP_PAGER", False)};
    XChangeProperty(display, Window(window), state, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(states), 4);
    // Format 8 data goes with its length, so no terminating zero is sent.
    XChangeProperty(display, Window(window), XInternAtom(display, "WM_WINDOW_ROLE", False), XA_STRING, 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(role.data()), int(role.size()));
    XFlush(display);
    (void)trap.failed();
}

void X11PanelWindowServices::setBlurBehind(NativeWindowId window, bool on) {
    Display* display = d->mainDisplay();
    if (!display) return;
    X11ErrorTrap trap(display);
    // KWin's request; an empty region is the whole window.
    const Atom blur = XInternAtom(display, "_KDE_NET_WM_BLUR_BEHIND_REGION", False);
    if (on)
        XChangeProperty(display, Window(window), blur, XA_CARDINAL, 32, PropModeReplace, nullptr, 0);
    else
        XDeleteProperty(display, Window(window), blur);
    XFlush(display);
    (void)trap.failed();
}

// Takes the window manager's active window where it has one, and otherwise the server's input
// focus, which may be a window inside a top-level one. focus() makes the same choice, so the
// result can be handed back to it.
std::optional<NativeWindowId> X11PanelWindowServices::focusedWindow() const {
    Display* display = d->mainDisplay();
    if (!display) return std::nullopt;
    X11ErrorTrap trap(display);
    Window window = 0;
    if (d->managerActivates(display)) {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, DefaultRootWindow(display), d->activeAtom, 0, 1, False, XA_WINDOW, &type,
                               &format, &count, &after, &data) == Success &&
            data && count == 1 && format == 32)
            window = Window(*reinterpret_cast<unsigned long*>(data));
        if (data) XFree(data);
    } else {
        int revert = 0;
        XGetInputFocus(display, &window, &revert);
    }
    (void)trap.failed();
    // None and PointerRoot are no window.
    if (window == None || window == PointerRoot) return std::nullopt;
    return NativeWindowId(window);
}

// Under a window manager this is only a request, which the manager may decline; without one the
// focus is set directly.
void X11PanelWindowServices::focus(NativeWindowId window) {
    Display* display = d->mainDisplay();
    if (!display) return;
    X11ErrorTrap trap(display);
    if (d->managerActivates(display)) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = Window(window);
        event.xclient.message_type = d->activeAtom;
        event.xclient.format = 32;
        event.xclient.data.l[0] = 2; // asked for by the user's action, as a pager does
        event.xclient.data.l[1] = CurrentTime;
        // Sent to the root with the masks a window manager selects there, which is how the message
        // reaches it.
        XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
                   &event);
    } else {
        XSetInputFocus(display, Window(window), RevertToParent, CurrentTime);
    }
    // Waits until the server has handled the request, so an error about a window that has gone
    // arrives while the trap is still in place.
    XSync(display, False);
    (void)trap.failed();
}

// Asks anew at each call, so a compositor that starts or ends is noticed. Without a connection the
// answer is false.
bool X11PanelWindowServices::isCompositing() const {
    Display* display = d->mainDisplay();
    if (!display) return false;
    const std::string name = "_NET_WM_CM_S" + std::to_string(DefaultScreen(display));
    return XGetSelectionOwner(display, XInternAtom(display, name.c_str(), False)) != None;
}

std::vector<DesktopScreen> X11PanelWindowServices::screens() const {
    std::vector<DesktopScreen> out;
    if (!qGuiApp) return out;
    QList<QScreen*> list = QGuiApplication::screens();
    // Moves the primary screen to the front and keeps the order of the others: A, B, C with B
    // primary becomes B, A, C.
    if (QScreen* primary = QGuiApplication::primaryScreen()) {
        list.removeAll(primary);
        list.prepend(primary);
    }
    for (QScreen* screen : list) {
        const QRect f = screen->geometry(), v = screen->availableGeometry();
        out.push_back({{double(f.x()), double(f.y()), double(f.width()), double(f.height())},
                       {double(v.x()), double(v.y()), double(v.width()), double(v.height())}});
    }
    return out;
}

// A running watch needs no stop first: the new generation takes its place. The anchor is stored
// before wanted because the thread reads them the other way round, so whoever sees the new
// generation also sees its anchor.
void X11PanelWindowServices::startWatching(Watch watch) {
    d->generation += 1;
    d->delivery->watch = std::move(watch);
    d->delivery->current = d->generation;
    d->anchor.store(d->delivery->watch.anchorWindow.value_or(0));
    d->wanted.store(d->generation);
    d->wake();
}

// Events already posted are dropped from here on, since callbacks run on this same thread and
// check `current`. The background thread deselects a little later, when it wakes.
void X11PanelWindowServices::stopWatching() {
    d->delivery->watch = {};
    d->delivery->current = 0;
    d->wanted.store(0);
    d->wake();
}

// Tells what was asked for: true as soon as startWatching returns, even if the thread has not
// selected yet.
bool X11PanelWindowServices::isWatching() const { return d->wanted.load() != 0; }

} // namespace quillotte::platform
