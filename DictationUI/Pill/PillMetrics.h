#pragma once

#include <string_view>

namespace quillotte {

// The pill's sizes (points), glass identities, surface shades and waveform
// geometry, shared by the capsule, its surface, the symbol, the text strip
// and the waveform.
namespace PillMetrics {

inline constexpr double minimumWidth = 120;
inline constexpr double height = 44;
// The resting mark's glass identity: its own under Reduce Motion, else the
// capsule's, so that the two morph into each other.
constexpr std::string_view surfaceIdentity(bool reduceMotion);
inline constexpr double horizontalPadding = 14;
inline constexpr double maximumWidth = 320;
inline constexpr double spacing = 8;
inline constexpr double labelLineSpacing = 6.5;
inline constexpr std::string_view capsuleIdentity = "pill";
inline constexpr double glassTintOpacity = 0.62;
inline constexpr double fillWhite = 73.0 / 255.0;
inline constexpr double strokeOpacity = 0.55;
// One point rounded up to whole device pixels; scales below 1 count as 1.
double hairlineWidth(double displayScale);
inline constexpr std::string_view markIdentity = "pill.mark";
inline constexpr int barCount = 14;
inline constexpr double barWidth = 3;
inline constexpr double barGap = 2.5;
inline constexpr double barMinimumHeight = 3;
inline constexpr double waveformHeight = 20;
inline constexpr double reducedMotionAmplitude = 0.4;
inline constexpr double restingLow = 0.28;
inline constexpr double restingHigh = 0.6;
// Height of a silent bar; repeats every 14 bars.
double restingBarHeight(int index);
constexpr double barPitch(double scale) { return (barWidth + barGap) * scale; }
inline constexpr double waveformWidth = 74.5;
// Height of a sounding bar, the level clamped to [0, 1].
double barHeight(bool reduced, double level);

constexpr std::string_view surfaceIdentity(bool reduceMotion) { return reduceMotion ? markIdentity : capsuleIdentity; }

} // namespace PillMetrics

// The type of the capsule: sizes in points, all semibold.
namespace PillType {
inline constexpr double symbolSize = 13;
inline constexpr double labelSize = 13;
inline constexpr double tagSize = 11;
inline constexpr double actionSize = 13;
} // namespace PillType

} // namespace quillotte
