#pragma once

#include "DictationUI/Guide/GuideExpression.h"
#include "DictationUI/Guide/GuideSchedule.h"
#include "DictationUI/Guide/QuibRig.h"

#include <string>
#include <vector>

namespace quillotte {

// What the layered guide draws at one moment, decided without a display:
// every layer of the stack with its opacity, turn and offset, the irises
// with their shifts, and the transform of the upper body. Turns are degrees
// (positive clockwise on screen), offsets canvas points.
struct GuideRigPose {
    struct Layer {
        std::string name;
        double opacity = 0;
        double rotation = 0;
        GuideVector offset;
        // An iris, drawn only inside `eyeWhite`; its offset is its shift.
        bool isIris = false;
        std::string eyeWhite;
        friend bool operator==(const Layer&, const Layer&) = default;
    };
    // Behind the legs: the resting and raised arms.
    std::vector<Layer> backArms;
    // Not moved with the upper body.
    std::vector<Layer> legs;
    // Body, eyes, irises, lids, brows, hair and the front arms, in drawing order.
    std::vector<Layer> front;

    // About the body's pivot as a unit point of the canvas (0, 0 without a body).
    PointF anchor;
    double scaleX = 1;
    double scaleY = 1;
    double tilt = 0;

    // The pose for the set, clock, expression and sound side. `squash` is the
    // upper body's height factor (1: none) of the expression's hop.
    static GuideRigPose make(const RigSet& set, const GuideClock& clock, GuideExpression expression,
                             GuideSoundSide side, bool reduceMotion, double squash = 1);
    // From pose a to pose b (made for the same set) by t in 0...1: opacities,
    // turns, offsets, shifts and the tilt ease across; the scale is b's.
    static GuideRigPose blend(const GuideRigPose& a, const GuideRigPose& b, double t);

    // The names shown for the current expression, blink and sound side.
    static std::vector<std::string> shownLids(GuideExpression expression, std::optional<GuideSchedule::BlinkStep> blink);
    static std::vector<std::string> shownArms(GuideExpression expression, GuideSoundSide side);
    // The irises' shift for an expression, in points (s = +1 trailing, −1 leading).
    static GuideVector irisShift(GuideExpression expression, GuideSoundSide side);
    static double tiltFor(GuideExpression expression, GuideSoundSide side);

    const Layer* find(std::string_view name) const;
    friend bool operator==(const GuideRigPose&, const GuideRigPose&) = default;
};

} // namespace quillotte
