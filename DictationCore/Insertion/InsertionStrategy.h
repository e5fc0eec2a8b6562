#pragma once

#include "DictationCore/Support/Enumeration.h"

#include <array>
#include <cstddef>
#include <functional>
#include <string_view>

namespace quillotte {

// How text is delivered. The raw value (the case name) is also the stored
// settings value of the default strategy and of per-application overrides.
enum class InsertionStrategy {
    paste,              // put the text on the pasteboard and paste it
    accessibilityWrite, // write into the focused element through Accessibility
    typedUnicode,       // post keyboard events that carry the text
    appleScript,        // may be named by stored settings; no inserter exists for it
    copyOnly,           // only put the text on the pasteboard
};

template <>
struct EnumTable<InsertionStrategy> {
    static constexpr std::array entries{
        EnumEntry{InsertionStrategy::paste, "paste"},
        EnumEntry{InsertionStrategy::accessibilityWrite, "accessibilityWrite"},
        EnumEntry{InsertionStrategy::typedUnicode, "typedUnicode"},
        EnumEntry{InsertionStrategy::appleScript, "appleScript"},
        EnumEntry{InsertionStrategy::copyOnly, "copyOnly"},
    };
};
template <>
struct RawValueTable<InsertionStrategy> : CaseNameRawValues<InsertionStrategy> {};

} // namespace quillotte

template <>
struct std::hash<quillotte::InsertionStrategy> {
    std::size_t operator()(quillotte::InsertionStrategy s) const noexcept {
        return std::hash<std::string_view>{}(quillotte::rawValue(s));
    }
};
