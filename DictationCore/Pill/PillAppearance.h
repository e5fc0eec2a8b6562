#pragma once

#include "DictationCore/Support/Enumeration.h"

#include <array>
#include <functional>
#include <string_view>

namespace quillotte {

// The user's choice of the pill's look. Kept here, beside the other plain
// values, so both the views and the settings model can name it. Stored as a
// setting by its raw value, the case name.
enum class PillAppearance { liquidGlass, plainMaterial };

template <>
struct EnumTable<PillAppearance> {
    static constexpr std::array entries{
        EnumEntry{PillAppearance::liquidGlass, "liquidGlass"},
        EnumEntry{PillAppearance::plainMaterial, "plainMaterial"},
    };
};
template <>
struct RawValueTable<PillAppearance> : CaseNameRawValues<PillAppearance> {};

constexpr std::string_view title(PillAppearance appearance) {
    switch (appearance) {
    case PillAppearance::liquidGlass: return "Liquid Glass";
    case PillAppearance::plainMaterial: return "Plain material";
    }
    return {};
}

} // namespace quillotte

template <>
struct std::hash<quillotte::PillAppearance> {
    std::size_t operator()(quillotte::PillAppearance a) const noexcept {
        return std::hash<std::string_view>{}(quillotte::rawValue(a));
    }
};
