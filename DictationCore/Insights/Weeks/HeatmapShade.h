/*
 * Defines the four heat-map shades with the table of their case names, which also serve as raw
 * values, and a hash that lets a shade be a key in unordered containers.
 */
#pragma once

#include "DictationCore/Support/Enumeration.h"

#include <array>
#include <functional>
#include <string_view>

namespace quillotte {

// The shade of one heat-map cell, lightest first.
enum class HeatmapShade { empty, light, medium, dark };

template <>
struct EnumTable<HeatmapShade> {
    static constexpr std::array entries{EnumEntry{HeatmapShade::empty, "empty"}, EnumEntry{HeatmapShade::light, "light"},
                                        EnumEntry{HeatmapShade::medium, "medium"}, EnumEntry{HeatmapShade::dark, "dark"}};
};
template <>
struct RawValueTable<HeatmapShade> : CaseNameRawValues<HeatmapShade> {};

} // namespace quillotte

template <>
struct std::hash<quillotte::HeatmapShade> {
    std::size_t operator()(quillotte::HeatmapShade s) const noexcept {
        // Hashes the raw value as text, not the enumerator's number, so reordering the shades does
        // not change what is hashed.
        return std::hash<std::string_view>{}(quillotte::rawValue(s));
    }
};
