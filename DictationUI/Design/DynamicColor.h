#pragma once

#include "DictationUI/Design/ViewEnvironment.h"

#include <cstdint>
#include <optional>
#include <ostream>
#include <string_view>

namespace quillotte {

// An sRGB colour with alpha, components 0...1.
struct Rgba {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;

    // 0xRRGGBB, opaque.
    static constexpr Rgba fromHex(std::uint32_t rgb) {
        return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, 1};
    }
    // "#RRGGBB" or "#RRGGBBAA"; none for anything else.
    static std::optional<Rgba> parse(std::string_view text);
    constexpr Rgba withAlpha(double a) const { return {red, green, blue, a}; }
    // The alpha multiplied by `opacity`.
    constexpr Rgba faded(double opacity) const { return {red, green, blue, alpha * opacity}; }

    friend constexpr bool operator==(const Rgba&, const Rgba&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Rgba& c) {
        return os << "rgba(" << c.red * 255 << ", " << c.green * 255 << ", " << c.blue * 255 << ", " << c.alpha << ")";
    }
};

// A colour with one value for light and one for dark appearances; resolving
// it for the appearance it is drawn in picks one, so a change of appearance
// needs no rebuilding.
struct DynamicColor {
    Rgba light;
    Rgba dark;

    static constexpr DynamicColor fixed(Rgba c) { return {c, c}; }
    constexpr Rgba resolve(ColorScheme scheme) const { return scheme == ColorScheme::dark ? dark : light; }
    constexpr DynamicColor faded(double opacity) const { return {light.faded(opacity), dark.faded(opacity)}; }

    friend constexpr bool operator==(const DynamicColor&, const DynamicColor&) = default;
};

} // namespace quillotte
