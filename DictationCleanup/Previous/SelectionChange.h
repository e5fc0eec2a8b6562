#pragma once

#include "DictationCore/Calendar/Date.h"
#include "DictationCore/Support/Enumeration.h"
#include "DictationCore/Text/CanonicalEquality.h"

#include <array>
#include <optional>
#include <string>

namespace quillotte {

// One change edit by voice made to the user's selection.
struct SelectionChange {
    // What made the change; raw value the case name.
    enum class Kind { command, replacement, instruction };

    std::string original;
    std::string changed;
    std::optional<std::string> bundleID;
    Date time;
    Kind kind = Kind::command;

    // Made in this application (both identifiers present and equal) no more
    // than 120 seconds before `now`, and not after it.
    bool isFresh(Date now, const std::optional<std::string>& bundleIdentifier) const;

    friend bool operator==(const SelectionChange& a, const SelectionChange& b) {
        return canonicallyEqual(a.original, b.original) && canonicallyEqual(a.changed, b.changed) &&
               canonicallyEqualOptional(a.bundleID, b.bundleID) && a.time == b.time && a.kind == b.kind;
    }
};

// The freshness rule of the last dictation and the last change.
bool isFreshFor(const std::optional<std::string>& ownBundleID, Date time, Date now,
                const std::optional<std::string>& bundleID);

template <>
struct EnumTable<SelectionChange::Kind> {
    static constexpr std::array entries{EnumEntry{SelectionChange::Kind::command, "command"},
                                        EnumEntry{SelectionChange::Kind::replacement, "replacement"},
                                        EnumEntry{SelectionChange::Kind::instruction, "instruction"}};
};
template <>
struct RawValueTable<SelectionChange::Kind> : CaseNameRawValues<SelectionChange::Kind> {};

} // namespace quillotte
