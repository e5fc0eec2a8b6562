#pragma once

#include "DictationCore/Cleanup/AppCategory.h"
#include "DictationCore/Support/DecodingError.h"
#include "DictationCore/Support/Enumeration.h"

#include <nlohmann/json.hpp>
#include <tl/expected.hpp>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quillotte {

// What a list of clean-up rules applies to: one writing kind, or the normal
// rules that apply to every dictation. The personalization store keeps rules
// under the subject's `key`.
struct CleanupRuleSubject {
    struct Category {
        static constexpr std::string_view name = "category";
        AppCategory kind = AppCategory::aiPrompt;
        friend bool operator==(const Category&, const Category&) = default;
    };
    struct NormalRules {
        static constexpr std::string_view name = "normalRules";
        friend bool operator==(const NormalRules&, const NormalRules&) = default;
    };
    using Case = std::variant<Category, NormalRules>;

    static CleanupRuleSubject category(AppCategory kind) { return {Category{kind}}; }
    static CleanupRuleSubject normalRules() { return {NormalRules{}}; }

    template <class C>
    bool is() const {
        return std::holds_alternative<C>(value);
    }
    template <class C>
    const C* getIf() const {
        return std::get_if<C>(&value);
    }

    // "normalRules", or the kind's raw value.
    std::string key() const;
    // The kind's title; none for the normal rules.
    std::optional<std::string_view> categoryTitle() const;

    // "normalRules" or a kind's raw value (exact); anything else gives none.
    static std::optional<CleanupRuleSubject> fromKey(std::string_view key);

    // Normal rules first, then the kinds in the order the rules pages list them.
    static const std::vector<CleanupRuleSubject>& all();
    static std::vector<CleanupRuleSubject> makeAll();

    // {"normalRules": {}} or {"category": {"_0": "email"}}.
    nlohmann::ordered_json encoded() const;
    [[nodiscard]] static tl::expected<CleanupRuleSubject, DecodingError> decode(
        const nlohmann::ordered_json& json, std::vector<std::string> codingPath = {});

    friend bool operator==(const CleanupRuleSubject&, const CleanupRuleSubject&) = default;

    Case value;
};

inline std::string_view caseName(const CleanupRuleSubject& subject) { return variantCaseName(subject.value); }

} // namespace quillotte

template <>
struct std::hash<quillotte::CleanupRuleSubject> {
    // 0 for the normal rules; 1 and then the kind's raw value for a kind.
    std::size_t operator()(const quillotte::CleanupRuleSubject& subject) const noexcept;
};
