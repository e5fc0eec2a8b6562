#pragma once

namespace quillotte {

// The measures the teach screens share, in points.
namespace TeachMetrics {

// Between the items of the reading column.
inline constexpr double columnSpacing = 16;
// Between the guide and the level meter.
inline constexpr double rowSpacing = 16;
// The sentence to read.
inline constexpr double sentenceSize = 28;
// A strip bar's width, a miss dot's size and the set strip's height.
inline constexpr double barWidth = 6;
// Between the segments of the set strip.
inline constexpr double segmentGap = 4;

} // namespace TeachMetrics

} // namespace quillotte
