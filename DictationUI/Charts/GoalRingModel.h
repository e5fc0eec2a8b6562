#pragma once

#include "DictationUI/Kit/Geometry.h"
#include "DictationUI/Motion/Animation.h"
#include "DictationUI/Motion/PillMotion.h"

#include <optional>
#include <string>
#include <string_view>

namespace quillotte {

// The spring with which rings and gauges draw their value.
inline constexpr Animation ringDrawAnimation = PillMotion::gentleSpring;

// The goal ring's rules and geometry, without a display.
struct GoalRingModel {
    static constexpr double frameSize = 72;
    static constexpr double lineWidth = 8;
    static constexpr double numberSize = 24;
    static constexpr double discDiameter = 72;
    static constexpr double checkSize = 22;

    // The fraction within 0...1; below 0 or not a number: 0.
    static double clamped(double fraction);
    // What the arc shows: the clamped fraction once the ring has drawn, under
    // Reduce Motion, or when its once key has already played; 0 before.
    static double shownFraction(double fraction, bool hasDrawn, bool reduceMotion, bool onceKeyHasPlayed);
    // "87 per cent of today's goal": min(fraction, 1) × 100 rounded half away
    // from zero; 0 for a negative fraction or not a number.
    static std::string accessibilityValue(double fraction);
    // The whole number the accessibility value speaks.
    static long percent(double fraction);

    // The circle the strokes follow fills the frame; a stroke is centred on
    // it, so half the line lies outside the frame. A widget's painting is
    // clipped to its rectangle, so the ring's widget keeps that half inside
    // itself: the frame stands `lineWidth / 2` in.
    static RectF circleIn(const RectF& frame) { return frame; }
    // The band a stroke covers: from radius − lw/2 to radius + lw/2.
    struct Band {
        double inner = 0;
        double outer = 0;
    };
    static Band strokeBand(double frameSide, double lineWidth) {
        return {frameSide / 2 - lineWidth / 2, frameSide / 2 + lineWidth / 2};
    }
};

} // namespace quillotte
