#pragma once

namespace quillotte {

// How a view stands while it comes and goes: scaled about its centre, moved
// down by `drop` points and faded. The default is at rest.
struct DrawnPose {
    double scale = 1;
    double drop = 0;
    double opacity = 1;
    friend constexpr bool operator==(const DrawnPose&, const DrawnPose&) = default;
};

} // namespace quillotte
