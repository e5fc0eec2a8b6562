#pragma once

#include "DictationCore/Support/Enumeration.h"

#include <array>

namespace quillotte {

// The guide's pose, stored and passed by its raw value ("rest", ...).
enum class GuideExpression { rest, listening, thinking, pleased, celebrating };

// The side the sound comes from; the listening and thinking poses turn to it.
enum class GuideSoundSide { trailing, leading };

// How the guide is drawn: the single flat image below 44 points, the
// layered rig from 44 points up.
enum class GuideDrawing { rig, flat };

// The guide's sizes, in points.
namespace GuideMetrics {
inline constexpr double heroSize = 96;
inline constexpr double largeHeroSize = 120;
inline constexpr double inlineSize = 44;
inline constexpr double largeInlineSize = 56;
inline constexpr double markSize = 24;
// The line width of the row mark's outline.
inline constexpr double markLineWidth = 2.0;
// Canvas points per unit of the eye offsets and the iris shifts.
inline constexpr double pointsPerUnit = 0.075;

constexpr bool usesFlat(double size) { return size < inlineSize; }
constexpr GuideDrawing drawingFor(double size) { return usesFlat(size) ? GuideDrawing::flat : GuideDrawing::rig; }
// The plinth stands under guides of the hero size and up.
constexpr bool hasPlinth(double size) { return size >= heroSize; }
constexpr double heroSizeFor(bool larger) { return larger ? largeHeroSize : heroSize; }
constexpr double inlineSizeFor(bool larger) { return larger ? largeInlineSize : inlineSize; }
} // namespace GuideMetrics

template <>
struct EnumTable<GuideExpression> {
    static constexpr std::array entries{
        EnumEntry{GuideExpression::rest, "rest"},         EnumEntry{GuideExpression::listening, "listening"},
        EnumEntry{GuideExpression::thinking, "thinking"}, EnumEntry{GuideExpression::pleased, "pleased"},
        EnumEntry{GuideExpression::celebrating, "celebrating"},
    };
};
template <>
struct RawValueTable<GuideExpression> : CaseNameRawValues<GuideExpression> {};

template <>
struct EnumTable<GuideSoundSide> {
    static constexpr std::array entries{EnumEntry{GuideSoundSide::trailing, "trailing"},
                                        EnumEntry{GuideSoundSide::leading, "leading"}};
};

} // namespace quillotte
