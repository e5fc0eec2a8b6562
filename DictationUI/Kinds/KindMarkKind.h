#pragma once

#include "DictationCore/Cleanup/AppCategory.h"
#include "DictationCore/Text/Normalization.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quillotte {

// Which writing kind a mark stands for: the normal rules, a built-in kind,
// an own kind drawn by its letter, or an own kind drawn by a built-in kind's
// mark with its letter in a badge. A plain value; texts compare and hash by
// canonical equivalence (letter case still counts).
struct KindMarkKind {
    struct NormalRules {
        friend bool operator==(const NormalRules&, const NormalRules&) = default;
    };
    struct Category {
        AppCategory category;
        friend bool operator==(const Category&, const Category&) = default;
    };
    struct Letter {
        std::string initial;
        friend bool operator==(const Letter& a, const Letter& b) { return canonicallyEqual(a.initial, b.initial); }
    };
    struct Borrowed {
        AppCategory category;
        std::string initial;
        friend bool operator==(const Borrowed& a, const Borrowed& b) {
            return a.category == b.category && canonicallyEqual(a.initial, b.initial);
        }
    };

    std::variant<NormalRules, Category, Letter, Borrowed> value;

    static KindMarkKind normalRules() { return {NormalRules{}}; }
    static KindMarkKind category(AppCategory category) { return {Category{category}}; }
    static KindMarkKind letter(std::string initial) { return {Letter{std::move(initial)}}; }
    static KindMarkKind borrowed(AppCategory category, std::string initial) {
        return {Borrowed{category, std::move(initial)}};
    }

    // The normal rules, then the six kinds in display order: AI prompts, code
    // and terminal, personal messages, documents, email, work messages.
    static std::vector<KindMarkKind> builtIns();
    // A built-in kind's title; `otherwise` for every other case.
    std::string displayName(std::string_view otherwise) const;

    friend bool operator==(const KindMarkKind&, const KindMarkKind&) = default;
};

// The display order of the six kinds wherever kinds are listed with marks.
int kindMarkDisplayRank(AppCategory category);
// AppCategory's cases sorted by that rank.
std::vector<AppCategory> kindMarkDisplayOrder();

} // namespace quillotte

template <>
struct std::hash<quillotte::KindMarkKind> {
    std::size_t operator()(const quillotte::KindMarkKind& kind) const noexcept;
};
