/*
 * Gives the symbol effects their names as text, through the tables that pair each case with its
 * name, and lets them be keys in hashed containers by hashing that text.
 */
#pragma once

#include "DictationCore/Support/Enumeration.h"

#include <array>
#include <cstddef>
#include <functional>
#include <string_view>

namespace quillotte {

// The animation the pill asks of its symbol; raw values are the case names.
enum class PillSymbolEffect { none, bounceOnce, pulse, wiggleOnce, drawOn };

template <>
struct EnumTable<PillSymbolEffect> {
    // A new case needs its entry here, as the raw value comes from its name.
    static constexpr std::array entries{
        EnumEntry{PillSymbolEffect::none, "none"},         EnumEntry{PillSymbolEffect::bounceOnce, "bounceOnce"},
        EnumEntry{PillSymbolEffect::pulse, "pulse"},       EnumEntry{PillSymbolEffect::wiggleOnce, "wiggleOnce"},
        EnumEntry{PillSymbolEffect::drawOn, "drawOn"},
    };
};
template <>
struct RawValueTable<PillSymbolEffect> : CaseNameRawValues<PillSymbolEffect> {};

} // namespace quillotte

template <>
struct std::hash<quillotte::PillSymbolEffect> {
    // Equal effects have equal names and so equal hashes.
    std::size_t operator()(quillotte::PillSymbolEffect e) const noexcept {
        return std::hash<std::string_view>{}(quillotte::rawValue(e));
    }
};
