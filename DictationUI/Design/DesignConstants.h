#pragma once

#include "DictationUI/Motion/Animation.h"

namespace quillotte {

// How the guide character blinks, breathes, glances and hops. Seconds,
// degrees, factors of the natural size.
namespace GuideMotion {

inline constexpr double blinkIntervalMin = 3.0;
inline constexpr double blinkIntervalMax = 6.0;
inline constexpr double blinkHalfAt = 0.06;
inline constexpr double blinkClosedAt = 0.12;
inline constexpr double blinkReopenAt = 0.165;
inline constexpr double blinkDuration = 0.21;
inline constexpr double doubleBlinkGap = 0.15;
inline constexpr int doubleBlinkEvery = 5;
inline constexpr double breathPeriod = 3.2;
inline constexpr double breathHeightScale = 1.015;
inline constexpr double breathWidthScale = 1.01;
inline constexpr double restSwayDegrees = 1.5;
inline constexpr double restSwayPeriod = 4.0;
inline constexpr double tuckedArmDegrees = 12.0;
// Read by the guide's body, which states their use.
inline constexpr double armWaveDegrees = 8.0;
inline constexpr double armWaveDuration = 0.6;
inline constexpr double armLiftPoints = 4.0;
inline constexpr double armWavePeriod = 2.5;
inline constexpr double saccadeIntervalMin = 3.0;
inline constexpr double saccadeIntervalMax = 7.0;
inline constexpr double saccadeReach = 4.0;
inline constexpr double saccadeMoveTime = 0.06;
inline constexpr double saccadeHold = 0.4;
inline constexpr double saccadeReturnTime = 0.25;
inline constexpr Animation saccadeSpring = Animation::spring(0.4, 0.9);
inline constexpr double listeningTiltTrailingDegrees = 5.0;
inline constexpr double listeningTiltLeadingDegrees = -11.0;
inline constexpr Animation pleasedHopSpring = Animation::spring(0.3, 0.6);
inline constexpr double pleasedHopPoints = 3.0;
inline constexpr double pleasedArmDegrees = 4.0;
inline constexpr double squashTime = 0.09;
inline constexpr double squashHeightScale = 0.94;
inline constexpr double squashWidthScale = 1.03;
inline constexpr Animation jumpSpring = Animation::spring(0.45, 0.5);
inline constexpr double celebrateArmDegrees = 8.0;
inline constexpr double expressionFadeDuration = 0.2;
// The celebrating jump rises by a twelfth of the canvas.
inline constexpr double jumpDivisor = 12.0;
inline constexpr double jumpHold = 0.25;
inline constexpr double framesPerSecond = 30.0;
inline constexpr double frameInterval = 1.0 / framesPerSecond;

} // namespace GuideMotion

// The beats of the level celebration of the voice-training path.
namespace Celebration {

inline constexpr Animation openingFade = Animation::easeOut(0.25);
inline constexpr double openingScale = 0.3;
inline constexpr Animation settle = Animation::easeIn(0.4);
inline constexpr double firstBeatWait = 0.2;
inline constexpr double burstScale = 0.45;
inline constexpr int burstFirstIndex = 0;
inline constexpr double burstOpacity = 0.4;
inline constexpr double beatLength = 1.0;
inline constexpr double cardDelay = 1.05;
inline constexpr double cardBeat = 0.42;
inline constexpr int burstCount = 8;
inline constexpr double sparkSmall = 3.0;
inline constexpr double sparkMedium = 6.0;
inline constexpr double sparkLarge = 10.0;
inline constexpr double sparkReach = 6.0;
inline constexpr double sparkFade = 0.5;
// The unit point the burst grows from.
struct UnitPoint {
    double x;
    double y;
};
inline constexpr UnitPoint burstAnchor{0.5, 0.4};
// The waits by which the burst steps, after the declared beats.
inline constexpr double burstStepShort = 0.05;
inline constexpr double burstStepLong = 0.1;

} // namespace Celebration

// Sizes of the level path of the voice-training course and its tiles, in
// points.
namespace PathMetrics {

struct Size {
    double width;
    double height;
    friend constexpr bool operator==(const Size&, const Size&) = default;
};

inline constexpr double tileWidth = 60.0;
inline constexpr double tileHeight = 50.0;
inline constexpr double largeTileWidth = 72.0;
inline constexpr double largeTileHeight = 60.0;
inline constexpr double tileCornerRadius = 12.0;
inline constexpr double rowHeight = 84.0;
inline constexpr double largeRowHeight = 104.0;
inline constexpr double pathLength = 92.0;
inline constexpr double pathWidth = 120.0;
inline constexpr double markWidth = 8.0;
inline constexpr double markHeight = 5.0;
inline constexpr double pathInset = 56.0;
inline constexpr double ringWidth = 2.2;
inline constexpr double ringGap = 5.0;
inline constexpr double labelGap = 10.0;
inline constexpr double tileTopInset = 21.0;
inline constexpr double numeralSize = 18.0;
inline constexpr double numeralSizeFull = 34.0;
// The opacity of a tile's capsule mark: on a locked tile, for a take not
// heard yet, for a take dropped (1 for a take kept).
inline constexpr double markOpacityLocked = 0.55;
inline constexpr double markOpacityUnheard = 0.32;
inline constexpr double markOpacityDropped = 0.5;
inline constexpr double captionSize = 15.0;
inline constexpr double badgeSize = 12.0;
inline constexpr double badgeInset = 10.0;
inline constexpr double shadowOpacity = 0.4;
inline constexpr double splitWidth = 756.0;

constexpr Size tileSize(bool accessibilitySize) {
    return accessibilitySize ? Size{largeTileWidth, largeTileHeight} : Size{tileWidth, tileHeight};
}
constexpr double rowHeightFor(bool accessibilitySize) { return accessibilitySize ? largeRowHeight : rowHeight; }
// The horizontal offset of the index-th tile: a full wave every eight tiles.
double waveOffset(int index, double amplitude);

} // namespace PathMetrics

namespace TeachMotion {
inline constexpr double cardFade = 0.25;
inline constexpr double cardTurnDegrees = 45.0;
} // namespace TeachMotion

} // namespace quillotte
