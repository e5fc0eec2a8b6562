#pragma once


namespace quillotte {

// A described animation: a timing curve that takes a value from its start to
// its target. Plain data, so the constants of the views can be compared and
// tested without a display; the widgets play them through AnimatedValue.
//
// Springs are described the way the motion constants give them: a response
// (the period of the undamped oscillation, seconds) and a damping fraction
// (1 is critically damped, below 1 overshoots). A curve's progress runs from
// 0 at its start to 1 at rest.
struct Animation {
    enum class Curve { spring, linear, easeIn, easeOut, easeInOut };

    Curve curve = Curve::linear;
    // The length of a timed curve; ignored by springs.
    double duration = 0;
    double response = 0;
    double dampingFraction = 1;
    double blendDuration = 0;
    // Time before the curve starts moving.
    double delay = 0;

    static constexpr Animation spring(double response, double dampingFraction, double blendDuration = 0) {
        return {Curve::spring, 0, response, dampingFraction, blendDuration, 0};
    }
    static constexpr Animation linear(double duration) { return {Curve::linear, duration}; }
    static constexpr Animation easeIn(double duration) { return {Curve::easeIn, duration}; }
    static constexpr Animation easeOut(double duration) { return {Curve::easeOut, duration}; }
    static constexpr Animation easeInOut(double duration) { return {Curve::easeInOut, duration}; }
    constexpr Animation delayed(double seconds) const {
        Animation a = *this;
        a.delay = seconds;
        return a;
    }

    // Progress at `seconds` after the animation was started (delay
    // included): 0 before it moves, 1 once it is over. A spring may pass 1.
    double progress(double seconds) const;
    // Seconds from the start (delay included) until the curve is at rest:
    // the duration of a timed curve; for a spring the time after which it
    // stays within 0.001 of its target.
    double totalDuration() const;

    friend constexpr bool operator==(const Animation&, const Animation&) = default;
};

// The position of a spring let go at 0 towards 1 with no initial velocity,
// `seconds` after it was let go.
double springValue(double response, double dampingFraction, double seconds);

// The value of a cubic Bezier timing curve from (0, 0) to (1, 1) with the
// control points (x1, y1) and (x2, y2), at time fraction x in [0, 1].
double cubicBezierValue(double x1, double y1, double x2, double y2, double x);

} // namespace quillotte
