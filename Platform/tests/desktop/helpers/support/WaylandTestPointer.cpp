/*
 * Clicks through a virtual pointer that the compositor creates on a private Wayland connection.
 * create() connects, collects the seat and the pointer manager from the registry, and makes the
 * pointer; click() then sends its events and waits for the compositor to process them. All
 * protocol objects live in Parts, whose destructor also tidies up when create() gives up halfway.
 */
#include "Platform/tests/desktop/helpers/support/WaylandTestPointer.h"

#include "wlr-virtual-pointer-unstable-v1-client.h"

#include <wayland-client.h>

#include <cstring>

namespace quillotte::testing {

namespace {
constexpr std::uint32_t leftButton = 0x110;
} // namespace

struct WaylandTestPointer::Parts {
    wl_display* display = nullptr;
    wl_registry* registry = nullptr;
    wl_seat* seat = nullptr;
    zwlr_virtual_pointer_manager_v1* manager = nullptr;
    zwlr_virtual_pointer_v1* pointer = nullptr;
    std::uint32_t time = 0;

    // Runs inside the first roundtrip of create(), once per global the compositor announces. The
    // first seat is kept and later ones are ignored.
    static void global(void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t) {
        auto* self = static_cast<Parts*>(data);
        if (std::strcmp(interface, wl_seat_interface.name) == 0 && !self->seat)
            self->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
        else if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
            self->manager = static_cast<zwlr_virtual_pointer_manager_v1*>(
                wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
    }
    static void globalRemove(void*, wl_registry*, std::uint32_t) {}

    // Objects go before the connection they belong to, as disconnecting frees the display. The
    // checks are needed because create() may return with only some of them set.
    ~Parts() {
        if (pointer) zwlr_virtual_pointer_v1_destroy(pointer);
        if (manager) zwlr_virtual_pointer_manager_v1_destroy(manager);
        if (seat) wl_seat_destroy(seat);
        if (registry) wl_registry_destroy(registry);
        if (display) wl_display_disconnect(display);
    }
};

std::unique_ptr<WaylandTestPointer> WaylandTestPointer::create() {
    auto parts = std::make_unique<Parts>();
    parts->display = wl_display_connect(nullptr);
    if (!parts->display) return nullptr;
    // Static because libwayland keeps the pointer to the listener instead of copying it.
    static const wl_registry_listener listener{Parts::global, Parts::globalRemove};
    parts->registry = wl_display_get_registry(parts->display);
    wl_registry_add_listener(parts->registry, &listener, parts.get());
    // The globals arrive during this roundtrip, so the manager can be tested only after it. A
    // missing seat is no failure: the protocol accepts a null one.
    if (wl_display_roundtrip(parts->display) < 0 || !parts->manager) return nullptr;
    parts->pointer = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(parts->manager, parts->seat);
    if (wl_display_roundtrip(parts->display) < 0) return nullptr;
    return std::unique_ptr<WaylandTestPointer>(new WaylandTestPointer(std::move(parts)));
}

WaylandTestPointer::WaylandTestPointer(std::unique_ptr<Parts> parts) : p_(std::move(parts)) {}
// Defined here, where Parts is a complete type that unique_ptr can delete.
WaylandTestPointer::~WaylandTestPointer() = default;

bool WaylandTestPointer::click(int x, int y, int width, int height) {
    // The position is a fraction of the given extent: x = 400 with width = 800 is the middle. Time
    // advances by 10 per event, so a first click is stamped 10, 20 and 30, and later clicks carry
    // on from there.
    zwlr_virtual_pointer_v1_motion_absolute(p_->pointer, p_->time += 10, std::uint32_t(x), std::uint32_t(y),
                                            std::uint32_t(width), std::uint32_t(height));
    // A frame ends each group of events, so motion, press and release arrive as three separate
    // steps.
    zwlr_virtual_pointer_v1_frame(p_->pointer);
    zwlr_virtual_pointer_v1_button(p_->pointer, p_->time += 10, leftButton, WL_POINTER_BUTTON_STATE_PRESSED);
    zwlr_virtual_pointer_v1_frame(p_->pointer);
    zwlr_virtual_pointer_v1_button(p_->pointer, p_->time += 10, leftButton, WL_POINTER_BUTTON_STATE_RELEASED);
    zwlr_virtual_pointer_v1_frame(p_->pointer);
    return wl_display_roundtrip(p_->display) >= 0;
}

} // namespace quillotte::testing
