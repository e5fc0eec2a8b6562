#pragma once

#include "DictationCore/Support/Enumeration.h"

#include <array>
#include <functional>
#include <string_view>

namespace quillotte {

// The reading size of the application's own text. Stored by its raw value,
// the case name; what each size means on screen belongs to the views.
enum class TextSizePreference { system, large, extraLarge };

template <>
struct EnumTable<TextSizePreference> {
    static constexpr std::array entries{
        EnumEntry{TextSizePreference::system, "system"},
        EnumEntry{TextSizePreference::large, "large"},
        EnumEntry{TextSizePreference::extraLarge, "extraLarge"},
    };
};
template <>
struct RawValueTable<TextSizePreference> : CaseNameRawValues<TextSizePreference> {};

constexpr std::string_view title(TextSizePreference size) {
    switch (size) {
    case TextSizePreference::system: return "System";
    case TextSizePreference::large: return "Large";
    case TextSizePreference::extraLarge: return "Extra large";
    }
    return {};
}

} // namespace quillotte

template <>
struct std::hash<quillotte::TextSizePreference> {
    std::size_t operator()(quillotte::TextSizePreference s) const noexcept {
        return std::hash<std::string_view>{}(quillotte::rawValue(s));
    }
};
