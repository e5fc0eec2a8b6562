/*
 * Lists the states of a learned correction and ties each to a coded name and a display title. The
 * raw values come from the case names, so changing a name in the table changes what is stored,
 * while a title can change freely.
 */
#pragma once

#include "DictationCore/Support/Enumeration.h"

#include <array>
#include <string_view>

namespace quillotte {

// Where a learned correction stands. Stored and coded by case name.
enum class LearnedRuleState { suggested, active, ignored };

template <>
struct EnumTable<LearnedRuleState> {
    static constexpr std::array entries{
        EnumEntry{LearnedRuleState::suggested, "suggested"},
        EnumEntry{LearnedRuleState::active, "active"},
        EnumEntry{LearnedRuleState::ignored, "ignored"},
    };
};
template <>
struct RawValueTable<LearnedRuleState> : CaseNameRawValues<LearnedRuleState> {};

// "Suggested", "Active", "Ignored".
constexpr std::string_view title(LearnedRuleState state) {
    switch (state) {
    case LearnedRuleState::suggested: return "Suggested";
    case LearnedRuleState::active: return "Active";
    case LearnedRuleState::ignored: return "Ignored";
    }
    // Reached only by a value outside the three cases.
    return {};
}

} // namespace quillotte
