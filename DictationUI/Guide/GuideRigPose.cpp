/*
 * Turns an expression, a sound side and a moment of the clock into the full list of layers to
 * draw. Lookups give the lids, arms, iris shift and tilt of the expression; make adds blinks, eye
 * movement, arm sway and breathing from the clock. Hidden layers stay in the lists at opacity 0,
 * so two poses line up index by index, and blend relies on that to ease between them. No state is
 * kept between calls.
 */
#include "DictationUI/Guide/GuideRigPose.h"

#include "DictationUI/Design/DesignConstants.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quillotte {

namespace {

using E = GuideExpression;

// The index in this table is compared with caseIndex(expression) in make, so the order must follow
// that index or the wrong body shows.
constexpr const char* bodies[] = {"body", "body-listening", "body-thinking", "body-pleased", "body-celebrating"};
// A name that shownLids returns has to stand in this table or the upper one: make builds lids only
// from the tables, so a missing name would leave an eye without that lid.
constexpr const char* lowerLids[] = {"lid-lower-L", "lid-lower-R", "lid-lower-L-pleased", "lid-lower-R-pleased",
                                     "lid-lower-L-celebrating", "lid-lower-R-celebrating", "lid-lower-L-half",
                                     "lid-lower-R-half", "lid-lower-L-closed", "lid-lower-R-closed"};
constexpr const char* upperLids[] = {"lid-upper-L", "lid-upper-R", "lid-upper-L-wide", "lid-upper-R-wide",
                                     "lid-upper-L-thinking", "lid-upper-R-thinking", "lid-upper-L-half",
                                     "lid-upper-R-half", "lid-upper-L-closed", "lid-upper-R-closed"};
constexpr const char* backArmNames[] = {"arm-L-rest", "arm-R-rest", "arm-L-up", "arm-R-up"};
constexpr const char* frontArmNames[] = {"arm-L-ear", "arm-R-ear", "arm-L-chin", "arm-R-chin"};

bool contains(const std::vector<std::string>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool endsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// A hidden arm still gets a layer, at opacity 0 and turned to the tucked angle. Under blend it
// therefore swings as it fades: halfway in, an arm with no sway and a shown angle of 0 has opacity
// 0.5 and half of tuckedArmDegrees.
GuideRigPose::Layer armLayer(std::string_view name, const std::vector<std::string>& shown, E expression,
                             const GuideClock& clock, bool reduceMotion) {
    GuideRigPose::Layer layer;
    layer.name = std::string(name);
    const bool isShown = contains(shown, name);
    layer.opacity = isShown ? 1 : 0;
    double pose = GuideMotion::tuckedArmDegrees;
    if (isShown) {
        pose = 0;
        if (expression == E::pleased && name == "arm-L-rest") pose = -9;
        if (expression == E::pleased && name == "arm-R-rest") pose = 15;
    }
    double sway = 0;
    if (isShown && !reduceMotion && endsWith(name, "-rest") && !clock.isStill) {
        // The right arm runs one second behind the left. During the first second its r is
        // negative, which sine carries through without a jump. A quarter of the period in, the
        // left arm sways by the full restSwayDegrees.
        const double phase = name.find("-R-") != std::string_view::npos ? 1 : 0;
        const double r = std::fmod(clock.seconds - phase, GuideMotion::restSwayPeriod);
        sway = std::sin(2 * std::numbers::pi * r / GuideMotion::restSwayPeriod) * GuideMotion::restSwayDegrees;
    }
    layer.rotation = sway + pose;
    return layer;
}

GuideRigPose::Layer plain(std::string_view name, double opacity) {
    GuideRigPose::Layer layer;
    layer.name = std::string(name);
    layer.opacity = opacity;
    return layer;
}

double lerp(double a, double b, double t) { return a + (b - a) * t; }

} // namespace

// A blink step overrides the expression, which decides only when there is no step. Each case names
// one upper and one lower lid per eye.
std::vector<std::string> GuideRigPose::shownLids(GuideExpression expression,
                                                 std::optional<GuideSchedule::BlinkStep> blink) {
    if (blink == GuideSchedule::BlinkStep::half)
        return {"lid-upper-L-half", "lid-upper-R-half", "lid-lower-L-half", "lid-lower-R-half"};
    if (blink == GuideSchedule::BlinkStep::closed)
        return {"lid-upper-L-closed", "lid-upper-R-closed", "lid-lower-L-closed", "lid-lower-R-closed"};
    switch (expression) {
    case E::rest: return {"lid-upper-L", "lid-upper-R", "lid-lower-L", "lid-lower-R"};
    case E::listening: return {"lid-upper-L-wide", "lid-upper-R-wide", "lid-lower-L", "lid-lower-R"};
    case E::thinking: return {"lid-upper-L-thinking", "lid-upper-R-thinking", "lid-lower-L", "lid-lower-R"};
    case E::pleased: return {"lid-upper-L", "lid-upper-R", "lid-lower-L-pleased", "lid-lower-R-pleased"};
    case E::celebrating: return {"lid-upper-L-wide", "lid-upper-R-wide", "lid-lower-L-celebrating", "lid-lower-R-celebrating"};
    }
    return {};
}

// Listening lifts the arm on the sound's side, thinking the opposite one: trailing gives arm-R-ear
// and arm-L-chin. Each case names one L and one R arm, so neither side is left without an arm.
std::vector<std::string> GuideRigPose::shownArms(GuideExpression expression, GuideSoundSide side) {
    const bool trailing = side == GuideSoundSide::trailing;
    switch (expression) {
    case E::rest:
    case E::pleased: return {"arm-L-rest", "arm-R-rest"};
    case E::listening: return trailing ? std::vector<std::string>{"arm-R-ear", "arm-L-rest"}
                                       : std::vector<std::string>{"arm-L-ear", "arm-R-rest"};
    case E::thinking: return trailing ? std::vector<std::string>{"arm-L-chin", "arm-R-rest"}
                                      : std::vector<std::string>{"arm-R-chin", "arm-L-rest"};
    case E::celebrating: return {"arm-L-up", "arm-R-up"};
    }
    return {};
}

// The side flips only the horizontal part. k is in units and scaled by pointsPerUnit, while
// vertical is already in points. A negative k looks away from the sound: pleased with trailing
// gives dx = -16 * pointsPerUnit.
GuideVector GuideRigPose::irisShift(GuideExpression expression, GuideSoundSide side) {
    const double s = side == GuideSoundSide::trailing ? 1 : -1;
    double k = 0, vertical = 0;
    switch (expression) {
    case E::rest: break;
    case E::listening: k = 33; vertical = 0.225; break;
    case E::thinking: k = 27; vertical = -2.475; break;
    case E::pleased: k = -16; vertical = 0.3; break;
    case E::celebrating: k = -16; vertical = -0.3; break;
    }
    return {s * k * GuideMetrics::pointsPerUnit, vertical};
}

double GuideRigPose::tiltFor(GuideExpression expression, GuideSoundSide side) {
    switch (expression) {
    case E::rest: return 0;
    case E::listening:
        return side == GuideSoundSide::trailing ? GuideMotion::listeningTiltTrailingDegrees
                                                : GuideMotion::listeningTiltLeadingDegrees;
    case E::thinking: return -7;
    case E::pleased: return -1;
    case E::celebrating: return -3;
    }
    return 0;
}

GuideRigPose GuideRigPose::make(const RigSet& set, const GuideClock& clock, GuideExpression expression,
                                GuideSoundSide side, bool reduceMotion, double squash) {
    GuideRigPose pose;
    const auto blink = clock.blinkStep();
    const auto arms = shownArms(expression, side);
    const auto lids = shownLids(expression, blink);

    // The order of the pushes from here on is also the index by which blend pairs layers. A layer
    // added only under some condition would shift those after it and mix unlike layers during a
    // fade.
    for (const char* name : backArmNames) pose.backArms.push_back(armLayer(name, arms, expression, clock, reduceMotion));
    pose.legs = {plain("leg-L", 1), plain("leg-R", 1)};

    for (std::size_t i = 0; i < std::size(bodies); ++i)
        pose.front.push_back(plain(bodies[i], static_cast<std::size_t>(caseIndex(expression)) == i ? 1 : 0));
    pose.front.push_back(plain("eye-white-L", 1));
    pose.front.push_back(plain("eye-white-R", 1));
    // With reduceMotion the gaze and glances are dropped but the expression's own shift stays.
    // Blinks stay too, since the lids were chosen from the clock's step above.
    const GuideVector eye = reduceMotion ? GuideVector{} : clock.eyeOffset();
    const GuideVector shift = irisShift(expression, side);
    for (const char* s : {"L", "R"}) {
        Layer iris = plain(std::string("iris-") + s, 1);
        iris.isIris = true;
        iris.eyeWhite = std::string("eye-white-") + s;
        iris.offset = {shift.dx + eye.dx, shift.dy + eye.dy};
        pose.front.push_back(std::move(iris));
    }
    for (const char* name : lowerLids) pose.front.push_back(plain(name, contains(lids, name) ? 1 : 0));
    for (const char* name : upperLids) pose.front.push_back(plain(name, contains(lids, name) ? 1 : 0));
    Layer browL = plain("brow-L", 1), browR = plain("brow-R", 1);
    switch (expression) {
    case E::rest: break;
    case E::listening: browL.offset.dy = browR.offset.dy = -1.425; break;
    case E::thinking:
        browL.rotation = -5;
        browR.rotation = -9;
        browR.offset.dy = -1.275;
        break;
    case E::pleased:
        browL.rotation = -4;
        browR.rotation = 2;
        break;
    case E::celebrating: browL.offset.dy = browR.offset.dy = -2.85; break;
    }
    pose.front.push_back(browL);
    pose.front.push_back(browR);
    pose.front.push_back(plain("hair", 1));
    for (const char* name : frontArmNames) pose.front.push_back(armLayer(name, arms, expression, clock, reduceMotion));

    // The pivot is divided into a fraction of the canvas: 512 on a canvas of 1024 pixels gives
    // 0.5. The check on canvasPixels avoids a division by zero and leaves the anchor at its
    // default.
    if (const RigLayer* body = set.layer("body"); body && set.canvasPixels > 0)
        pose.anchor = {body->pivot.x / set.canvasPixels, body->pivot.y / set.canvasPixels};
    double breathX = 1, breathY = 1;
    if (!reduceMotion && !clock.isStill) {
        const double t = std::fmod(clock.seconds, GuideMotion::breathPeriod);
        // b runs from 0 to 1 at half the period and back to 0, so a breath begins and ends at
        // scale 1 and the wrap by fmod shows no jump.
        const double b = (1 - std::cos(2 * std::numbers::pi * t / GuideMotion::breathPeriod)) / 2;
        breathX = 1 + b * (GuideMotion::breathWidthScale - 1);
        breathY = 1 + b * (GuideMotion::breathHeightScale - 1);
    }
    // The width takes one fixed factor as soon as squash differs from 1, while the height follows
    // squash itself.
    pose.scaleX = breathX * (squash != 1 ? GuideMotion::squashWidthScale : 1);
    pose.scaleY = breathY * squash;
    pose.tilt = reduceMotion ? 0 : tiltFor(expression, side);
    return pose;
}

// Copying b first keeps its names, iris data, anchor and scale. Layers are paired by index, not by
// name, and surplus layers of b keep their values. At t = 0.25 a layer hidden in a and shown in b
// has opacity 0.25.
GuideRigPose GuideRigPose::blend(const GuideRigPose& a, const GuideRigPose& b, double t) {
    GuideRigPose out = b;
    auto mix = [t](std::vector<Layer>& to, const std::vector<Layer>& from) {
        for (std::size_t i = 0; i < to.size() && i < from.size(); ++i) {
            to[i].opacity = lerp(from[i].opacity, to[i].opacity, t);
            to[i].rotation = lerp(from[i].rotation, to[i].rotation, t);
            to[i].offset = {lerp(from[i].offset.dx, to[i].offset.dx, t), lerp(from[i].offset.dy, to[i].offset.dy, t)};
        }
    };
    mix(out.backArms, a.backArms);
    mix(out.legs, a.legs);
    mix(out.front, a.front);
    out.tilt = lerp(a.tilt, b.tilt, t);
    return out;
}

// The pointer leads into this pose's own vectors, so it holds only while the pose lives and its
// lists are unchanged. An unknown name gives null.
const GuideRigPose::Layer* GuideRigPose::find(std::string_view name) const {
    for (const auto* list : {&backArms, &legs, &front})
        for (const auto& layer : *list)
            if (layer.name == name) return &layer;
    return nullptr;
}

} // namespace quillotte
