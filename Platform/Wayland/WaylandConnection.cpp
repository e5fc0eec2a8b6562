/*
 * Owns a Wayland connection and the thread that reads it. open connects, binds the globals
 * announced during a first roundtrip and only then starts the thread, which waits on the display's
 * socket and on two eventfds, one telling it to stop and one that jobs are waiting. Listeners
 * receive the connection as their data pointer, and pointer events pass from the seat's listeners
 * to the handler registered for the surface. The destructor joins the thread before it frees any
 * proxy.
 */
#include "Platform/Wayland/WaylandConnection.h"

#include "virtual-keyboard-unstable-v1-client.h"
#include "wlr-data-control-unstable-v1-client.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cerrno>
#include <cstring>

// Last: the protocol names an argument "namespace", a C++ keyword.
#define namespace namespace_
#include "wlr-layer-shell-unstable-v1-client.h"
#undef namespace

namespace quillotte::platform {

// The callbacks libwayland calls for the seat and its pointer. They are static because the C
// listener tables take plain functions; being nested, they may still use the connection's private
// members.
struct WaylandConnection::Seat {
    static void capabilities(void* data, wl_seat* seat, std::uint32_t capabilities) {
        auto* self = static_cast<WaylandConnection*>(data);
        const bool hasPointer = capabilities & WL_SEAT_CAPABILITY_POINTER;
        // Capabilities can be sent again as devices come and go, so they are compared with what is
        // held: a second announcement of a pointer creates nothing, and its loss frees the proxy
        // and forgets the focus.
        if (hasPointer && !self->pointer_) {
            self->pointer_ = wl_seat_get_pointer(seat);
            wl_pointer_add_listener(self->pointer_, &pointerListener, self);
        } else if (!hasPointer && self->pointer_) {
            wl_pointer_destroy(self->pointer_);
            self->pointer_ = nullptr;
            self->pointerFocus_ = nullptr;
        }
    }
    static void name(void*, wl_seat*, const char*) {}
    static void enter(void* data, wl_pointer*, std::uint32_t, wl_surface* surface, wl_fixed_t x, wl_fixed_t y) {
        auto* self = static_cast<WaylandConnection*>(data);
        self->pointerFocus_ = surface;
        // Positions arrive as fixed-point numbers in 256ths, so a raw 2688 becomes 10.5.
        self->pointerEvent({WaylandPointerEvent::Kind::enter, wl_fixed_to_double(x), wl_fixed_to_double(y), 0, false},
                           surface);
    }
    static void leave(void* data, wl_pointer*, std::uint32_t, wl_surface* surface) {
        auto* self = static_cast<WaylandConnection*>(data);
        self->pointerEvent({WaylandPointerEvent::Kind::leave, 0, 0, 0, false}, surface);
        self->pointerFocus_ = nullptr;
    }
    static void motion(void* data, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y) {
        auto* self = static_cast<WaylandConnection*>(data);
        // Motion and button events name no surface in the protocol, so they go to the one
        // remembered from the last enter.
        self->pointerEvent({WaylandPointerEvent::Kind::motion, wl_fixed_to_double(x), wl_fixed_to_double(y), 0, false},
                           self->pointerFocus_);
    }
    static void button(void* data, wl_pointer*, std::uint32_t, std::uint32_t, std::uint32_t button,
                       std::uint32_t state) {
        auto* self = static_cast<WaylandConnection*>(data);
        // The event carries no position either; a handler that needs one must keep it from the
        // enter or motion before.
        self->pointerEvent({WaylandPointerEvent::Kind::button, 0, 0, button, state == WL_POINTER_BUTTON_STATE_PRESSED},
                           self->pointerFocus_);
    }
    static void axis(void*, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) {}

    static const wl_seat_listener seatListener;
    static const wl_pointer_listener pointerListener;
};

// Bound at version 1: neither the seat's name nor the pointer's frame and
// axis details are sent.
const wl_seat_listener WaylandConnection::Seat::seatListener{Seat::capabilities, Seat::name};
// The null entries stand for events of later versions. The pointer inherits version 1 from its
// seat, so they are not called.
const wl_pointer_listener WaylandConnection::Seat::pointerListener{
    Seat::enter, Seat::leave, Seat::motion, Seat::button, Seat::axis, nullptr, nullptr, nullptr, nullptr, nullptr};

void WaylandConnection::setPointerHandler(wl_surface* surface, PointerHandler handler) {
    std::lock_guard lock(pointerMutex_);
    if (handler)
        pointerHandlers_[surface] = std::move(handler);
    else
        pointerHandlers_.erase(surface);
}

void WaylandConnection::pointerEvent(const WaylandPointerEvent& event, wl_surface* surface) {
    if (!surface) return;
    PointerHandler handler;
    {
        std::lock_guard lock(pointerMutex_);
        const auto found = pointerHandlers_.find(surface);
        if (found == pointerHandlers_.end()) return;
        // Works on a copy with the lock released, so a handler may call setPointerHandler, even to
        // remove itself. For the same reason a call already under way can outlast the removal of
        // its handler.
        handler = found->second;
    }
    handler(event);
}

struct WaylandConnection::Registry {
    static void global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                       std::uint32_t version) {
        auto* self = static_cast<WaylandConnection*>(data);
        // Every announced interface is noted, bound or not, because offers answers from this set.
        self->interfaces_.insert(interface);
        // Only the first seat is bound; further ones are ignored.
        if (std::strcmp(interface, wl_seat_interface.name) == 0 && !self->seat_) {
            self->seat_ = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
            wl_seat_add_listener(self->seat_, &Seat::seatListener, self);
        } else if (std::strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0) {
            self->virtualKeyboards_ = static_cast<zwp_virtual_keyboard_manager_v1*>(
                wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
        } else if (std::strcmp(interface, wl_compositor_interface.name) == 0) {
            self->compositor_ = static_cast<wl_compositor*>(wl_registry_bind(registry, name, &wl_compositor_interface, 4));
        } else if (std::strcmp(interface, wl_shm_interface.name) == 0) {
            self->shm_ = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
        } else if (std::strcmp(interface, zwlr_layer_shell_v1_interface.name) == 0) {
            // Binding a higher version than the compositor offers is a protocol error, so the
            // smaller number is used: 2 offered gives 2, 4 offered gives 3.
            self->layerShell_ = static_cast<zwlr_layer_shell_v1*>(
                wl_registry_bind(registry, name, &zwlr_layer_shell_v1_interface, version < 3 ? version : 3));
        } else if (std::strcmp(interface, zwlr_data_control_manager_v1_interface.name) == 0) {
            // Version 2 adds the primary selection.
            self->dataControl_ = static_cast<zwlr_data_control_manager_v1*>(wl_registry_bind(
                registry, name, &zwlr_data_control_manager_v1_interface, version < 2 ? version : 2));
        }
    }
    static void globalRemove(void*, wl_registry*, std::uint32_t) {}
    static const wl_registry_listener listener;
};

const wl_registry_listener WaylandConnection::Registry::listener{WaylandConnection::Registry::global,
                                                                 WaylandConnection::Registry::globalRemove};

std::shared_ptr<WaylandConnection> WaylandConnection::open() {
    wl_display* display = wl_display_connect(nullptr);
    if (!display) return nullptr;
    std::shared_ptr<WaylandConnection> connection(new WaylandConnection(display));
    connection->registry_ = wl_display_get_registry(display);
    wl_registry_add_listener(connection->registry_, &Registry::listener, connection.get());
    // Blocks until the compositor has answered, so the globals have been bound on this thread
    // before the event thread exists. On failure the destructor cleans up whatever was made so
    // far.
    if (wl_display_roundtrip(display) < 0) return nullptr;
    // Non-blocking, so that the read in runJobs returns at once even when nothing was written, as
    // in the last pass after a stop.
    connection->stopFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    connection->jobsFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (connection->stopFd_ < 0 || connection->jobsFd_ < 0) return nullptr;
    connection->takesJobs_ = true;
    // The thread gets a plain pointer. A shared one would keep the connection alive from within,
    // and the destructor that stops the thread would never run.
    connection->thread_ = std::thread([raw = connection.get()] { raw->run(); });
    return connection;
}

WaylandConnection::WaylandConnection(wl_display* display) : display_(display) {}

WaylandConnection::~WaylandConnection() {
    // Not joinable when open gave up before starting the thread. Otherwise the write makes stopFd_
    // readable, which wakes the poll.
    if (thread_.joinable()) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto written = ::write(stopFd_, &one, sizeof one);
        thread_.join();
    }
    if (stopFd_ >= 0) ::close(stopFd_);
    if (jobsFd_ >= 0) ::close(jobsFd_);
    // Listeners use these proxies, so they are freed only after the join, and the display goes
    // last because the proxies belong to it.
    if (dataControl_) zwlr_data_control_manager_v1_destroy(dataControl_);
    if (layerShell_) zwlr_layer_shell_v1_destroy(layerShell_);
    if (shm_) wl_shm_destroy(shm_);
    if (compositor_) wl_compositor_destroy(compositor_);
    if (virtualKeyboards_) zwp_virtual_keyboard_manager_v1_destroy(virtualKeyboards_);
    if (pointer_) wl_pointer_destroy(pointer_);
    if (seat_) wl_seat_destroy(seat_);
    if (registry_) wl_registry_destroy(registry_);
    wl_display_disconnect(display_);
}

bool WaylandConnection::flush() {
    if (lost_) return false;
    // EAGAIN only means that the socket is full: the rest stays queued for a later flush and the
    // connection is not counted as lost.
    if (wl_display_flush(display_) < 0 && errno != EAGAIN) {
        lost_ = true;
        return false;
    }
    return true;
}

void WaylandConnection::runOnEventThread(std::function<void()> job) {
    {
        std::lock_guard lock(jobsMutex_);
        // takesJobs_ is read under the lock that guards the queue, and runJobs clears it under the
        // same lock. A job is thus either queued in time for the last pass or run by its caller,
        // never left behind.
        if (takesJobs_ && std::this_thread::get_id() != thread_.get_id()) {
            jobs_.push_back(std::move(job));
            const std::uint64_t one = 1;
            [[maybe_unused]] const auto written = ::write(jobsFd_, &one, sizeof one);
            return;
        }
    }
    job();
}

void WaylandConnection::runJobs(bool last) {
    std::vector<std::function<void()>> jobs;
    {
        std::lock_guard lock(jobsMutex_);
        std::uint64_t count = 0;
        // One read resets the counter however many jobs were posted: after three writes it returns
        // 3 and leaves 0. Together with the swap under the lock, this means a job queued later
        // wakes the poll again.
        [[maybe_unused]] const auto read = ::read(jobsFd_, &count, sizeof count);
        jobs.swap(jobs_);
        if (last) takesJobs_ = false;
    }
    // Run without the lock, so other threads can queue meanwhile and a job may call
    // runOnEventThread itself, which then runs the inner job directly.
    for (auto& job : jobs) job();
}

void WaylandConnection::run() {
    dispatchEvents();
    // No event is dispatched any more: what still waits runs here, and what
    // comes later runs where it is asked.
    runJobs(true);
}

void WaylandConnection::dispatchEvents() {
    while (true) {
        // prepare_read fails while events are still queued, so these are dispatched first. Once it
        // succeeds, the announced read must be ended by read_events or cancel_read on every path
        // below.
        while (wl_display_prepare_read(display_) != 0) {
            if (wl_display_dispatch_pending(display_) < 0) {
                lost_ = true;
                return;
            }
        }
        // Sends requests made by listeners and jobs before sleeping; otherwise the thread could
        // wait for an answer to something never sent.
        wl_display_flush(display_);
        pollfd fds[3] = {{wl_display_get_fd(display_), POLLIN, 0}, {stopFd_, POLLIN, 0}, {jobsFd_, POLLIN, 0}};
        const int ready = ::poll(fds, 3, -1);
        // Stopping goes before events and jobs that are ready at the same time; the jobs are still
        // run by the last pass in run.
        if (ready > 0 && (fds[1].revents & POLLIN)) {
            wl_display_cancel_read(display_);
            return;
        }
        // A hang-up or error also leads to the read, which then fails and marks the connection
        // lost, instead of the poll waking again and again.
        if (ready > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) {
            if (wl_display_read_events(display_) < 0) {
                lost_ = true;
                return;
            }
        } else {
            // Reached when only a job woke the poll, or when a signal interrupted it.
            wl_display_cancel_read(display_);
        }
        if (wl_display_dispatch_pending(display_) < 0) {
            lost_ = true;
            return;
        }
        // Jobs come after the dispatch, when no listener is running and no read is announced any
        // more.
        if (ready > 0 && (fds[2].revents & POLLIN)) runJobs(false);
    }
}

} // namespace quillotte::platform
