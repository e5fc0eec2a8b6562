#pragma once

#include "DictationCore/Personalization/PhonemeSymbolSet.h"
#include "DictationCore/Support/Enumeration.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quillotte {

// Checks a term's pronunciation, X-SAMPA symbols separated by whitespace,
// against the symbols a model accepts, and words the problem for the user.
// Pure; safe on any thread.
struct PronunciationValidator {
    static constexpr std::int64_t maximumSymbols = 64;

    struct Problem {
        struct TooManySymbols {
            static constexpr std::string_view name = "tooManySymbols";
            std::int64_t limit = 0;
            friend bool operator==(const TooManySymbols&, const TooManySymbols&) = default;
        };
        struct Unsupported {
            static constexpr std::string_view name = "unsupported";
            // Each once, in ascending code-point order.
            std::vector<std::string> symbols;
            friend bool operator==(const Unsupported&, const Unsupported&) = default;
        };
        struct NoSymbolsKnown {
            static constexpr std::string_view name = "noSymbolsKnown";
            friend bool operator==(const NoSymbolsKnown&, const NoSymbolsKnown&) = default;
        };
        using Value = std::variant<TooManySymbols, Unsupported, NoSymbolsKnown>;
        Value value;

        static Problem tooManySymbols(std::int64_t limit) { return {TooManySymbols{limit}}; }
        static Problem unsupported(std::vector<std::string> symbols) { return {Unsupported{std::move(symbols)}}; }
        static Problem noSymbolsKnown() { return {NoSymbolsKnown{}}; }

        template <class Case>
        bool is() const { return std::holds_alternative<Case>(value); }
        template <class Case>
        const Case* getIf() const { return std::get_if<Case>(&value); }

        // The text the dictionary pane shows.
        std::string message() const;

        friend bool operator==(const Problem&, const Problem&) = default;
    };

    // The pronunciation split at every White_Space character, empty pieces
    // dropped. Letters written together stay one symbol ("tS").
    static std::vector<std::string> symbols(std::string_view pronunciation);

    // No problem for an empty pronunciation, whatever the set. Otherwise, in
    // this order: an empty set gives noSymbolsKnown, more than `maximum`
    // symbols gives tooManySymbols, symbols missing from the set give
    // unsupported. The set's locale plays no part.
    static std::optional<Problem> validate(std::string_view pronunciation, const PhonemeSymbolSet& set,
                                           std::int64_t maximum = maximumSymbols);
};

inline std::string_view caseName(const PronunciationValidator::Problem& p) { return variantCaseName(p.value); }

} // namespace quillotte
