#pragma once

#include "DictationCore/Support/Enumeration.h"

#include <array>
#include <functional>
#include <optional>
#include <string_view>

namespace quillotte {

// The built-in writing kind of the text being dictated. Decided by the target
// application and steering clean-up, rules, insights and history. Stored and
// encoded everywhere as its raw value, which is the case name; an unknown
// stored name reads as no value.
enum class AppCategory { aiPrompt, workChat, personalChat, email, prose, codeAndTerminal };

template <>
struct EnumTable<AppCategory> {
    static constexpr std::array entries{
        EnumEntry{AppCategory::aiPrompt, "aiPrompt"},         EnumEntry{AppCategory::workChat, "workChat"},
        EnumEntry{AppCategory::personalChat, "personalChat"}, EnumEntry{AppCategory::email, "email"},
        EnumEntry{AppCategory::prose, "prose"},               EnumEntry{AppCategory::codeAndTerminal, "codeAndTerminal"},
    };
};
template <>
struct RawValueTable<AppCategory> : CaseNameRawValues<AppCategory> {};

// The kind a stored text names, by exact case name; none for any other text,
// the empty text included.
constexpr std::optional<AppCategory> appCategoryFromStoredRawValue(std::string_view text) {
    return fromRawValue<AppCategory>(text);
}

// The name the interface shows for a kind, the same on every page.
constexpr std::string_view title(AppCategory category) {
    switch (category) {
    case AppCategory::aiPrompt: return "AI prompts";
    case AppCategory::workChat: return "Work messages";
    case AppCategory::personalChat: return "Personal messages";
    case AppCategory::email: return "Email";
    case AppCategory::prose: return "Documents";
    case AppCategory::codeAndTerminal: return "Code and terminal";
    }
    return {};
}

} // namespace quillotte

template <>
struct std::hash<quillotte::AppCategory> {
    std::size_t operator()(quillotte::AppCategory c) const noexcept {
        return std::hash<std::string_view>{}(quillotte::rawValue(c));
    }
};
