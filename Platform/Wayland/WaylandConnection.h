#pragma once

#include "Platform/Wayland/WaylandPointerEvent.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

struct wl_display;
struct wl_registry;
struct wl_seat;
struct wl_pointer;
struct wl_surface;
struct wl_compositor;
struct wl_shm;
struct zwlr_layer_shell_v1;
struct zwp_virtual_keyboard_manager_v1;
struct zwlr_data_control_manager_v1;

namespace quillotte::platform {

// One connection of ours to the Wayland compositor ($WAYLAND_DISPLAY), with
// the globals the desktop backends use: the seat, the virtual keyboard
// manager, the data-control manager, and the compositor, shared memory and
// layer shell of surfaces of our own, each bound where the compositor
// offers it. A thread of its own dispatches the connection's events (the
// clipboard's requests for our content come as events); requests may be
// sent from any thread (libwayland-client locks its marshalling). The seat's
// pointer, once it has one, is followed for the surfaces that ask.
class WaylandConnection {
public:
    // None when no compositor answers.
    static std::shared_ptr<WaylandConnection> open();
    ~WaylandConnection();
    WaylandConnection(const WaylandConnection&) = delete;
    WaylandConnection& operator=(const WaylandConnection&) = delete;

    wl_display* display() const { return display_; }
    wl_seat* seat() const { return seat_; }
    zwp_virtual_keyboard_manager_v1* virtualKeyboardManager() const { return virtualKeyboards_; }
    zwlr_data_control_manager_v1* dataControlManager() const { return dataControl_; }
    wl_compositor* compositor() const { return compositor_; }
    wl_shm* shm() const { return shm_; }
    zwlr_layer_shell_v1* layerShell() const { return layerShell_; }
    // Whether the compositor offers a global of that interface.
    bool offers(std::string_view interface) const { return interfaces_.contains(std::string(interface)); }

    using PointerHandler = std::function<void(const WaylandPointerEvent&)>;
    // Hands the pointer's events over `surface` to `handler`, on the
    // connection's thread; an empty handler stops that. Any thread.
    void setPointerHandler(wl_surface* surface, PointerHandler handler);

    // Runs `job` on the connection's thread, between two dispatches of its
    // events, so that no listener runs at the same time; at once when called
    // there or once the thread has stopped. Any thread.
    void runOnEventThread(std::function<void()> job);

    // Sends what is queued; false once the connection broke.
    bool flush();
    bool isLost() const { return lost_.load(); }

private:
    struct Registry;
    struct Seat;
    void pointerEvent(const WaylandPointerEvent& event, wl_surface* surface);
    explicit WaylandConnection(wl_display* display);
    void run();
    void dispatchEvents();
    // Runs the jobs waiting; with `last`, no more are taken after them.
    void runJobs(bool last);

    wl_display* display_;
    wl_registry* registry_ = nullptr;
    wl_seat* seat_ = nullptr;
    zwp_virtual_keyboard_manager_v1* virtualKeyboards_ = nullptr;
    zwlr_data_control_manager_v1* dataControl_ = nullptr;
    wl_compositor* compositor_ = nullptr;
    wl_shm* shm_ = nullptr;
    zwlr_layer_shell_v1* layerShell_ = nullptr;
    std::set<std::string> interfaces_;
    // The thread's own, after open.
    wl_pointer* pointer_ = nullptr;
    wl_surface* pointerFocus_ = nullptr;
    std::mutex pointerMutex_;
    std::map<wl_surface*, PointerHandler> pointerHandlers_;
    int stopFd_ = -1;
    int jobsFd_ = -1;
    std::mutex jobsMutex_;
    std::vector<std::function<void()>> jobs_;
    bool takesJobs_ = false;
    std::atomic<bool> lost_{false};
    std::thread thread_;
};

} // namespace quillotte::platform
