#pragma once

#include <memory>

namespace quillotte::testing {

// A pointer of the Wayland test desktop's seat, which has no input devices:
// a virtual pointer of the compositor (zwlr_virtual_pointer_manager_v1) on
// a connection of its own, that moves to a point of the output and clicks
// there as the user's mouse would.
class WaylandTestPointer {
public:
    // None when no compositor answers or it offers no virtual pointer.
    static std::unique_ptr<WaylandTestPointer> create();
    ~WaylandTestPointer();

    // Moves to (x, y) of an output `width` by `height` and presses and
    // releases the left button there. False when the connection broke.
    bool click(int x, int y, int width, int height);

private:
    struct Parts;
    explicit WaylandTestPointer(std::unique_ptr<Parts> parts);
    std::unique_ptr<Parts> p_;
};

} // namespace quillotte::testing
