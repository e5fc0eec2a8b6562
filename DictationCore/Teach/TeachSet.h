#pragma once

#include "DictationCore/Support/Enumeration.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace quillotte {

// The set a take belongs to: the short set, or one level of the deep set.
// Each has one folder in the take storage.
struct TeachSet {
    struct Short {
        static constexpr std::string_view name = "short";
        friend bool operator==(Short, Short) = default;
    };
    struct Level {
        static constexpr std::string_view name = "level";
        std::int64_t number = 0;
        friend bool operator==(Level, Level) = default;
    };

    std::variant<Short, Level> value;

    static TeachSet shortSet() { return {Short{}}; }
    static TeachSet level(std::int64_t n) { return {Level{n}}; }

    template <class Case>
    bool is() const { return std::holds_alternative<Case>(value); }
    template <class Case>
    const Case* getIf() const { return std::get_if<Case>(&value); }

    // The level number written into takes: n for a level, 0 for the short set.
    std::int64_t takeLevel() const;
    // "short", or "level-%02d" (level-07, level-60).
    std::string folderName() const;
    // "short", or "level-" and a decimal number from 1 to 60 (a sign and
    // leading zeros allowed); none for any other name.
    static std::optional<TeachSet> fromFolderName(std::string_view name);

    friend bool operator==(const TeachSet&, const TeachSet&) = default;
};

inline std::string_view caseName(const TeachSet& set) { return variantCaseName(set.value); }

} // namespace quillotte

template <>
struct std::hash<quillotte::TeachSet> {
    std::size_t operator()(const quillotte::TeachSet& set) const noexcept {
        const auto* level = set.getIf<quillotte::TeachSet::Level>();
        return level ? std::hash<std::int64_t>{}(level->number) ^ 0x5bd1e995u : 0x9e3779b9u;
    }
};
