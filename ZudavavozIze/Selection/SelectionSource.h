#pragma once

#include "DictationCore/Support/Enumeration.h"

#include <array>

namespace quillotte {

// Where a selection read from the frontmost application came from. The raw
// values are the case names; appleScript stands for the browsers' way,
// which on Linux is the X11 PRIMARY selection.
enum class SelectionSource { accessibility, appleScript, editCopyMenu, commandC, none };

template <>
struct EnumTable<SelectionSource> {
    static constexpr std::array entries{
        EnumEntry{SelectionSource::accessibility, "accessibility"}, EnumEntry{SelectionSource::appleScript, "appleScript"},
        EnumEntry{SelectionSource::editCopyMenu, "editCopyMenu"},   EnumEntry{SelectionSource::commandC, "commandC"},
        EnumEntry{SelectionSource::none, "none"},
    };
};
template <>
struct RawValueTable<SelectionSource> : CaseNameRawValues<SelectionSource> {};

} // namespace quillotte
