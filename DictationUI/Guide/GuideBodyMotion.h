#pragma once

#include "DictationUI/Guide/GuideExpression.h"
#include "DictationUI/Motion/Animation.h"

#include <vector>

namespace quillotte {

// The guide's hop and jump, as values over time without a display: when
// the expression becomes pleased the figure hops down a 32nd of its canvas
// and back; celebrating squashes it, then jumps it up a 12th and lands it;
// the other expressions ease it back to rest. A new expression cancels the
// run before it, whose remaining steps then happen at once, before the new
// run's first. Nothing moves under Reduce Motion. Times are seconds of the
// caller's clock.
class GuideBodyMotion {
public:
    // Starts the expression's run at `now`. `canvasPoints`: the set's canvas in points.
    void begin(GuideExpression expression, double now, double canvasPoints, bool reduceMotion);
    // Vertical offset of the whole figure, points; positive is down.
    double bounce(double now);
    // The upper body's height factor; 1 is not squashed.
    double squash(double now);
    // Whether a step is still to come or a value is still moving.
    bool isMoving(double now);

private:
    struct Segment {
        double start = 0;
        double from = 0;
        double to = 0;
        Animation animation;
    };
    struct Track {
        std::vector<Segment> segments;
        double valueAt(double t) const;
        void set(double t, double to, const Animation& animation);
        double restValue;
    };
    struct Step {
        double at = 0;
        bool bounce = false;
        double bounceTo = 0;
        bool squash = false;
        double squashTo = 1;
        Animation animation;
    };
    void apply(const Step& step, double at);
    void advance(double now);

    Track bounce_{{}, 0};
    Track squash_{{}, 1};
    std::vector<Step> pending_;
};

} // namespace quillotte
