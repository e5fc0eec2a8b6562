#pragma once

#include "DictationCore/Insights/Weeks/HeatmapShade.h"
#include "DictationUI/Design/DynamicColor.h"

#include <tl/expected.hpp>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillotte {

// The named colours of the editorial look. The brand colours and the
// colours that stand for the desktop's label, fill and background colours
// come from one resource file with a light and a dark value each
// (App/Resources/Colors/EditorialColors.json), read once on first use; the
// colours the views build from fixed numbers are here in code.
enum class ColorToken {
    brandFill,         // brand fills: cards' tint, the prominent button, the goal-met disc
    brandInk,          // a brand-coloured text style
    brandGraphic,      // the accent of graphics: rings, gauges, bars, marks
    onBrand,           // text and symbols on brandFill
    onInk,             // text and symbols on selectionFill
    selectionFill,     // the selected row of the main window's sidebar
    label,             // the primary label colour
    quaternaryLabel,   // the quiet track under rings, gauges and bars
    quinaryFill,       // the faint fill of cards and row panels
    separator,         // hairline dividers
    windowBackground,  // the ground of windows and pages
    controlBackground, // the ground of controls; the share card's page ground
    systemRed,         // destructive labels
    accent,            // the desktop's accent colour
    doneFill,          // finished work: a done level tile, the full coverage disc
    doneGraphic,       // finished work's graphics: burst rays, the path between done levels
    doneInk,           // finished work's labels and counts
    doneOnBrand,       // symbols and numbers on doneFill; the same asset as onBrand
    charcoal,          // the ground of the set-up guide card
};

namespace EditorialColors {

// The token's name in the resource file ("BrandFill", "QuaternaryLabel").
std::string_view assetName(ColorToken token);
const std::vector<ColorToken>& allTokens();

// The colours of a colours file, by name: {"colors": {"Name": {"light":
// "#RRGGBB[AA]", "dark": ...}}}. Fails with a sentence naming what is wrong.
[[nodiscard]] tl::expected<std::map<std::string, DynamicColor>, std::string> parse(std::string_view json);

// The token's colour from the resource file; mid grey when the file lacks it.
DynamicColor color(ColorToken token);
// The token's colour from the resource file; none when the file lacks it.
std::optional<DynamicColor> find(ColorToken token);

// sRGB (0.70, 0.13, 0.10) in light appearances, (1.00, 0.45, 0.42) in dark.
DynamicColor destructiveInk();
// The ink of refusal lines: the same colour as destructiveInk.
inline DynamicColor alertInk() { return destructiveInk(); }

} // namespace EditorialColors

namespace EditorialTint {
// The quiet track of rings, gauges and bars: the quaternary label colour.
DynamicColor track();
} // namespace EditorialTint

// The heat map's warm ramp: darkening with the shade in light appearances,
// lightening in dark ones.
namespace EditorialHeatRamp {

inline constexpr std::array<std::uint32_t, 3> lightHex{0xDB6000, 0xC85100, 0xB64200};
inline constexpr std::array<std::uint32_t, 3> darkHex{0xF97829, 0xFA9558, 0xFCB082};

// One colour per pair of the two lists, as many as the shorter list has.
std::vector<DynamicColor> makeRamp(std::span<const std::uint32_t> light, std::span<const std::uint32_t> dark);
const std::vector<DynamicColor>& ramp();
// `empty` is the track colour; light, medium and dark the ramp's three colours.
DynamicColor color(HeatmapShade shade);

} // namespace EditorialHeatRamp

} // namespace quillotte
