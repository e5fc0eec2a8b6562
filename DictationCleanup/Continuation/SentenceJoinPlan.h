#pragma once

#include "DictationCore/Support/Enumeration.h"

#include <array>
#include <string>

namespace quillotte {

// What becomes of the previous dictation's final full stop under a join.
// Raw values: "" for removed, "," for comma.
enum class SentenceJoinMark { removed, comma };

template <>
struct EnumTable<SentenceJoinMark> {
    static constexpr std::array entries{EnumEntry{SentenceJoinMark::removed, "removed"},
                                        EnumEntry{SentenceJoinMark::comma, "comma"}};
};
template <>
struct RawValueTable<SentenceJoinMark> {
    using Raw = std::string_view;
    static constexpr std::array entries{RawEntry{SentenceJoinMark::removed, ""}, RawEntry{SentenceJoinMark::comma, ","}};
};

// A decided join of a new dictation onto the previous one.
struct SentenceJoinPlan {
    SentenceJoinMark mark = SentenceJoinMark::removed;
    // The previous dictation from its final full stop on: the stop and the
    // spaces and tabs after it. This is what gets selected and replaced.
    std::string replaced;
    // The last characters of the previous dictation, which must stand right
    // before the caret.
    std::string tail;

    friend bool operator==(const SentenceJoinPlan&, const SentenceJoinPlan&) = default;
};

} // namespace quillotte
