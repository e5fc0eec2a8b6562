#pragma once

#include "DictationCore/Support/Enumeration.h"

#include <array>
#include <functional>
#include <string_view>

namespace quillotte {

// How the trigger key is chosen: hold fn, hold right Option (right Alt on
// Linux keyboards), or hold a chord of modifiers the user typed. Stored by
// its raw value, the case name.
enum class TriggerKind { fnHold, rightOptionHold, chord };

template <>
struct EnumTable<TriggerKind> {
    static constexpr std::array entries{
        EnumEntry{TriggerKind::fnHold, "fnHold"},
        EnumEntry{TriggerKind::rightOptionHold, "rightOptionHold"},
        EnumEntry{TriggerKind::chord, "chord"},
    };
};
template <>
struct RawValueTable<TriggerKind> : CaseNameRawValues<TriggerKind> {};

} // namespace quillotte

template <>
struct std::hash<quillotte::TriggerKind> {
    std::size_t operator()(quillotte::TriggerKind k) const noexcept {
        return std::hash<std::string_view>{}(quillotte::rawValue(k));
    }
};
