#pragma once

#include "DictationCore/Support/Enumeration.h"

#include <string_view>

namespace quillotte {

// The kinds of spoken formatting cue. Stored and shown by case name.
enum class DictationCueName { bullet, numberedList, nextItem, endList, emoji, addToDictionary };

template <>
struct EnumTable<DictationCueName> {
    static constexpr std::array entries{
        EnumEntry{DictationCueName::bullet, "bullet"},
        EnumEntry{DictationCueName::numberedList, "numberedList"},
        EnumEntry{DictationCueName::nextItem, "nextItem"},
        EnumEntry{DictationCueName::endList, "endList"},
        EnumEntry{DictationCueName::emoji, "emoji"},
        EnumEntry{DictationCueName::addToDictionary, "addToDictionary"},
    };
};
template <>
struct RawValueTable<DictationCueName> : CaseNameRawValues<DictationCueName> {};

// The help sentence of a cue for the commands page.
std::string_view explanation(DictationCueName cue);

} // namespace quillotte

template <>
struct std::hash<quillotte::DictationCueName> {
    std::size_t operator()(quillotte::DictationCueName cue) const noexcept {
        return std::hash<std::string_view>{}(quillotte::rawValue(cue));
    }
};
