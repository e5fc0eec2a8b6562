#pragma once

#include "DictationUI/Kit/Geometry.h"
#include "DictationUI/Onboarding/SetupGuideCardSide.h"

#include <cstdint>

class QPainterPath;

namespace quillotte {

// What the guide card draws, without a display.
namespace SetupGuideCardLook {
// The card, and around it the margin that holds its shadows.
inline constexpr SizeF cardSize{268, 74};
inline constexpr double margin = 22;
// sRGB (1, 130/255, 0): the arrow and the product name.
inline constexpr std::uint32_t accentHex = 0xFF8200;
// The card's ground; a warm near-black of our own, over the material at
// 85 % (solid under Reduce Transparency).
inline constexpr double charcoalOverMaterial = 0.85;
// The material behind it, a head-up display's dark glass. The desktops
// blur nothing behind another window, so it stands as a dark translucent
// layer of its own.
inline constexpr std::uint32_t materialHex = 0x1C1C1E;
inline constexpr double materialOpacity = 0.8;
inline constexpr double arrowWidth = 12;
inline constexpr double arrowHeight = 22;
inline constexpr double cornerRadius = 14;
// The line: the system font at 13 points, semibold, 4 points between lines.
inline constexpr double textSize = 13;
inline constexpr int textWeight = 600;
inline constexpr double lineSpacing = 4;
// Both shadows are black at 32 %: the card's blurred over 16 points and 5
// down, the arrow's over 8 and 3 down.
inline constexpr double shadowOpacity = 0.32;
inline constexpr double cardShadowRadius = 16;
inline constexpr double cardShadowOffsetY = 5;
inline constexpr double arrowShadowRadius = 8;
inline constexpr double arrowShadowOffsetY = 3;
// The border: white at 90 % and 1 point under Increase Contrast, else 14 % and 0.5.
inline double borderOpacity(bool increaseContrast) { return increaseContrast ? 0.9 : 0.14; }
inline double borderWidth(bool increaseContrast) { return increaseContrast ? 1.0 : 0.5; }
// The arrow's triangle in its rectangle, pointing at the window: left for a
// card on the right of it.
QPainterPath arrowPath(SetupGuideCardSide side, double x, double y, double width, double height);
} // namespace SetupGuideCardLook

} // namespace quillotte
