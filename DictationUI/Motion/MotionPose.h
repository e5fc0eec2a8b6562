#pragma once

namespace quillotte {

// Three motions computed at a given progress, so that a motion can be drawn
// frozen at any point.
namespace MotionPose {

struct Appear {
    double morph = 0;
    double contentOpacity = 0;
    friend constexpr bool operator==(const Appear&, const Appear&) = default;
};
struct Arrival {
    double drop = 0;
    long count = 0;
    friend constexpr bool operator==(const Arrival&, const Arrival&) = default;
};
struct PanelOpen {
    double scale = 0;
    double opacity = 0;
    double arrowOpacity = 0;
    friend constexpr bool operator==(const PanelOpen&, const PanelOpen&) = default;
};

// Progress is clamped to [0, 1].
Appear appear(double progress);
Arrival arrival(double progress, long total);

// The value of a spring described by duration and bounce, moving from 0
// towards 1 with no initial velocity, `seconds` after it started.
double springShapeValue(double duration, double bounce, double seconds);

} // namespace MotionPose

namespace PillMotion {

// The tray panel's animated opening frozen at progress p (clamped to
// [0, 1]; negative or undefined counts as 0): the content fades in and grows
// from 0.94 with a cubic ease-out over 0.24 s, while the backdrop fades in
// linearly over the first 0.08 s of them.
MotionPose::PanelOpen panelOpenPose(double progress);

} // namespace PillMotion

} // namespace quillotte
