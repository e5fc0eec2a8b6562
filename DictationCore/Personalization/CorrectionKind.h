#pragma once

#include "DictationCore/Support/Enumeration.h"

#include <array>

namespace quillotte {

// What kind of change the user made to one stretch of an inserted text.
// Stored and logged by case name.
enum class CorrectionKind {
    casingOnly,
    punctuationOnly,
    fillerRemoval,
    insertion,
    deletion,
    splitMerge,
    recognitionFix,
    meaningEdit,
};

template <>
struct EnumTable<CorrectionKind> {
    static constexpr std::array entries{
        EnumEntry{CorrectionKind::casingOnly, "casingOnly"},
        EnumEntry{CorrectionKind::punctuationOnly, "punctuationOnly"},
        EnumEntry{CorrectionKind::fillerRemoval, "fillerRemoval"},
        EnumEntry{CorrectionKind::insertion, "insertion"},
        EnumEntry{CorrectionKind::deletion, "deletion"},
        EnumEntry{CorrectionKind::splitMerge, "splitMerge"},
        EnumEntry{CorrectionKind::recognitionFix, "recognitionFix"},
        EnumEntry{CorrectionKind::meaningEdit, "meaningEdit"},
    };
};
template <>
struct RawValueTable<CorrectionKind> : CaseNameRawValues<CorrectionKind> {};

// Filler removals, split or merged words and recognition fixes can become
// learned rules.
constexpr bool isLearnable(CorrectionKind kind) {
    return kind == CorrectionKind::fillerRemoval || kind == CorrectionKind::splitMerge ||
           kind == CorrectionKind::recognitionFix;
}

} // namespace quillotte
