#pragma once

#include "DictationCore/Cleanup/AppCategory.h"
#include "DictationCore/Support/Hasher.h"

#include <cstdint>
#include <optional>
#include <ostream>
#include <string_view>
#include <variant>

namespace quillotte {

// The display order of the writing kinds in the insights and the rules pages:
// AI prompts, code and terminal, personal messages, documents, email, work messages.
constexpr std::int64_t sortRank(AppCategory category) {
    switch (category) {
    case AppCategory::aiPrompt: return 0;
    case AppCategory::codeAndTerminal: return 1;
    case AppCategory::personalChat: return 2;
    case AppCategory::prose: return 3;
    case AppCategory::email: return 4;
    case AppCategory::workChat: return 5;
    }
    return 6;
}

// Dictations grouped by the writing kind of their application, or `other`
// for applications the catalogue does not know.
struct AppGroup {
    struct Category {
        static constexpr std::string_view name = "category";
        AppCategory category = AppCategory::prose;
        friend bool operator==(const Category&, const Category&) = default;
    };
    struct Other {
        static constexpr std::string_view name = "other";
        friend bool operator==(const Other&, const Other&) = default;
    };
    std::variant<Category, Other> value;

    static AppGroup category(AppCategory c) { return AppGroup{Category{c}}; }
    static AppGroup other() { return AppGroup{Other{}}; }

    template <class Case>
    bool is() const { return std::holds_alternative<Case>(value); }
    template <class Case>
    const Case* getIf() const { return std::get_if<Case>(&value); }
    std::optional<AppCategory> appCategory() const {
        if (const auto* c = getIf<Category>()) return c->category;
        return std::nullopt;
    }

    std::string_view title() const {
        const auto c = appCategory();
        return c ? quillotte::title(*c) : std::string_view("Other");
    }
    std::int64_t sortRank() const {
        const auto c = appCategory();
        return c ? quillotte::sortRank(*c) : 6;
    }

    friend bool operator==(const AppGroup&, const AppGroup&) = default;
    friend std::ostream& operator<<(std::ostream& os, const AppGroup& g) { return os << g.title(); }
};

} // namespace quillotte

template <>
struct std::hash<quillotte::AppGroup> {
    std::size_t operator()(const quillotte::AppGroup& g) const noexcept {
        const auto c = g.appCategory();
        return c ? quillotte::Hasher().combine(0).combine(*c).finalize() : quillotte::Hasher().combine(1).finalize();
    }
};
