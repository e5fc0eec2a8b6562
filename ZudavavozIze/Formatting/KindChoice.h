/*
 * Holds one of three alternatives in a variant, with factories to build them, and supplies
 * equality and a hash so that a choice can serve as a key in unordered containers. Both look at
 * which alternative is held and then at its content, so equal choices hash alike.
 */
#pragma once

#include "DictationCore/Cleanup/AppCategory.h"
#include "DictationCore/Support/Uuid.h"
#include "DictationUI/Kinds/KindMarkKind.h"

#include <functional>
#include <string>
#include <type_traits>
#include <variant>

namespace quillotte {

// What the next dictation is for, as the controls offer it: a built-in kind,
// one of the user's own kinds, or no override.
struct KindChoice {
    struct BuiltIn {
        AppCategory category;
        friend bool operator==(const BuiltIn&, const BuiltIn&) = default;
    };
    struct Custom {
        Uuid identifier;
        friend bool operator==(const Custom&, const Custom&) = default;
    };
    struct NormalRules {
        friend bool operator==(const NormalRules&, const NormalRules&) = default;
    };

    // BuiltIn comes first, so a default-made KindChoice holds a built-in kind, not NormalRules;
    // use normalRules() for no override.
    std::variant<BuiltIn, Custom, NormalRules> value;

    static KindChoice builtIn(AppCategory category) { return {BuiltIn{category}}; }
    static KindChoice custom(Uuid identifier) { return {Custom{identifier}}; }
    static KindChoice normalRules() { return {NormalRules{}}; }

    friend bool operator==(const KindChoice&, const KindChoice&) = default;
};

} // namespace quillotte

template <>
struct std::hash<quillotte::KindChoice> {
    std::size_t operator()(const quillotte::KindChoice& choice) const noexcept {
        // Starting from the index, 0 to 2, separates the alternatives. NormalRules has no content
        // to mix in, so its hash is that of index 2 alone.
        std::size_t h = std::hash<std::size_t>{}(choice.value.index());
        std::visit(
            [&h](const auto& c) {
                using C = std::decay_t<decltype(c)>;
                if constexpr (std::is_same_v<C, quillotte::KindChoice::BuiltIn>)
                    h = h * 31 + std::hash<quillotte::AppCategory>{}(c.category);
                else if constexpr (std::is_same_v<C, quillotte::KindChoice::Custom>)
                    h = h * 31 + std::hash<quillotte::Uuid>{}(c.identifier);
            },
            choice.value);
        return h;
    }
};
