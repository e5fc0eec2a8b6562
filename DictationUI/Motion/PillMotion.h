#pragma once

#include "DictationCore/Support/Duration.h"
#include "DictationUI/Motion/Animation.h"

#include <optional>

namespace quillotte {

// The motion every surface shares: the pill, the home panel, the underline
// flash, the charts and the set-up window. Every animation that takes a
// Reduce Motion flag returns `reducedFade` when it is set.
namespace PillMotion {

inline constexpr Animation reducedFade = Animation::easeInOut(0.2);
inline constexpr Animation settleSpring = Animation::spring(0.4, 0.9);
inline constexpr Animation gentleSpring = Animation::spring(0.6, 0.9);
inline constexpr Animation quickFade = Animation::easeOut(0.12);
inline constexpr Animation appearSpring = Animation::spring(0.35, 0.82);
inline constexpr Animation snapSpring = Animation::spring(0.25, 1.0);
inline constexpr Animation arrivalSpring = Animation::spring(0.3, 0.6);
inline constexpr Animation shortSpring = Animation::spring(0.28, 0.65);
// The press feedback of the share stamp: the short spring under its own name.
inline constexpr Animation pressSpring = shortSpring;
inline constexpr Animation longFade = Animation::easeOut(0.28);
// The marquee step of the home panel's status line, in seconds.
inline constexpr double marqueeStep = 3.0;

constexpr Animation appear(bool reduceMotion) { return reduceMotion ? reducedFade : appearSpring; }
constexpr Animation settle(bool reduceMotion) { return reduceMotion ? reducedFade : settleSpring; }
constexpr Animation snap(bool reduceMotion) { return reduceMotion ? reducedFade : snapSpring; }
constexpr Animation fadeIn(bool reduceMotion) { return reduceMotion ? reducedFade : Animation::easeOut(0.18); }
constexpr Animation fadeOut(bool reduceMotion) { return reduceMotion ? reducedFade : Animation::easeOut(0.22); }
constexpr Animation sweep(bool isLong, bool reduceMotion) {
    return reduceMotion ? reducedFade : Animation::easeOut(isLong ? 1.1 : 0.7);
}

// The pill's content fades: in over 0.21 s after 0.14 s, out over 0.1 s.
inline constexpr Animation contentFadeIn = Animation::easeOut(0.21).delayed(0.14);
inline constexpr Animation contentFadeOut = Animation::easeIn(0.1);
inline constexpr Animation countUp = Animation::easeOut(0.28);

inline constexpr double staggerStep = 0.03;
inline constexpr double fadeStaggerStep = 0.012;
inline constexpr double staggerCap = 0.36;

// min(step × max(index, 0), 0.36) seconds.
double staggerDelay(int index, double step);
double fadeStaggerDelay(int index);
std::optional<Animation> stagger(int index, bool reduceMotion);
std::optional<Animation> fadeStagger(int index, bool reduceMotion);
// The heat map's columns fade in one after another: an ease-out of 0.22 s
// delayed by min(index × 0.012, 0.36) s; none under Reduce Motion.
inline constexpr Animation cascadeCurve = Animation::easeOut(0.22);
inline std::optional<Animation> cascade(int index, bool reduceMotion) { return fadeStagger(index, reduceMotion); }

// How content enters and leaves: a plain fade under Reduce Motion, else the
// asymmetric content fades.
struct ContentTransition {
    Animation insertion;
    Animation removal;
    friend constexpr bool operator==(const ContentTransition&, const ContentTransition&) = default;
};
constexpr ContentTransition contentTransition(bool reduceMotion) {
    return reduceMotion ? ContentTransition{reducedFade, reducedFade} : ContentTransition{contentFadeIn, contentFadeOut};
}

// Shapes, offsets and the home panel's opening.
inline constexpr double appearScale = 0.92;
inline constexpr double appearOffset = 8.0;
inline constexpr double appearDuration = 0.35;
inline constexpr double appearBounce = 0.18;
inline constexpr double gentleDuration = 0.6;
inline constexpr double gentleBounce = 0.1;
inline constexpr double slideOffset = 6.0;
inline constexpr double shortDuration = 0.28;
inline constexpr double shortBounce = 0.35;
inline constexpr double contentFadeShare = 0.6;
inline constexpr double contentFadeDelay = 0.14;
inline constexpr double arrivalDuration = 0.3;
inline constexpr double arrivalBounce = 0.4;
inline constexpr double panelGrowDuration = 0.24;
inline constexpr double panelCloseDuration = 0.18;
inline constexpr double panelStartScale = 0.94;
inline constexpr double panelFadeDuration = 0.08;
inline constexpr double panelArrowFadeDuration = 0.25;
inline constexpr double frameInterval = 1.0 / 30.0;

// Waits, on the continuous clock.
inline constexpr Duration orderOutDelay = milliseconds(250);
inline constexpr Duration reducedOrderOutDelay = milliseconds(200);
// How long the pill panel stays ordered in after its capsule hid.
constexpr Duration panelOrderOutDelay(bool reduceMotion) { return reduceMotion ? reducedOrderOutDelay : orderOutDelay; }
inline constexpr Duration longBeat = milliseconds(1200);
inline constexpr Duration beatGap = milliseconds(300);
inline constexpr Duration shortBeat = milliseconds(250);
inline constexpr Duration mediumBeat = milliseconds(420);
inline constexpr Duration underlineTick = milliseconds(30);
// The budget of the lookup of the inserted text's rectangle.
inline constexpr Duration caretReadBudget = milliseconds(30);

// The underline flash: rise, hold, fall.
inline constexpr double underlineRise = 0.12;
inline constexpr double underlineHold = 0.18;
inline constexpr double underlineFall = 0.35;
inline constexpr double underlineTotal = underlineRise + underlineHold + underlineFall;
inline constexpr double underlineThickness = 2.0;
inline constexpr double underlineGap = 1.0;
// Strength of the flash in [0, 1] at progress p through the whole flash.
double underlineEnvelope(double progress);

// The home panel's opening scale at progress p: 0.94 rising to 1.
double easedProgress(double progress);

} // namespace PillMotion

} // namespace quillotte
