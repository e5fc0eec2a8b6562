/*
 * Splits a pronunciation into symbols, looks each up in the model's set and words the outcome.
 * validate works on what symbols returns and reports the first problem that applies, and message
 * turns that problem into a sentence.
 */
#include "DictationCore/Personalization/PronunciationValidator.h"

#include "DictationCore/Text/CharacterProperties.h"
#include "DictationCore/Text/Utf8.h"

#include <fmt/format.h>

#include <algorithm>

namespace quillotte {

std::vector<std::string> PronunciationValidator::symbols(std::string_view pronunciation) {
    std::vector<std::string> out;
    std::string current;
    for (std::size_t i = 0; i < pronunciation.size();) {
        const DecodedScalar d = decodeScalarAt(pronunciation, i);
        if (isWhiteSpace(d.scalar)) {
            // A moved-from string has an unspecified value, so the clear below is what makes
            // current empty again.
            if (!current.empty()) out.push_back(std::move(current));
            current.clear();
        } else if (d.wellFormed) {
            current.append(pronunciation.substr(i, d.length));
        } else {
            // Malformed bytes stay in the symbol as U+FFFD, so they take part in the lookup
            // instead of vanishing and letting the rest pass.
            appendScalar(current, replacementCharacter);
        }
        i += d.length;
    }
    // The last symbol has no whitespace after it to flush it: "t S" pushes "t" in the loop and "S"
    // here.
    if (!current.empty()) out.push_back(std::move(current));
    return out;
}

std::optional<PronunciationValidator::Problem> PronunciationValidator::validate(std::string_view pronunciation,
                                                                                const PhonemeSymbolSet& set,
                                                                                std::int64_t maximum) {
    const std::vector<std::string> found = symbols(pronunciation);
    if (found.empty()) return std::nullopt;
    if (set.isEmpty()) return Problem::noSymbolsKnown();
    if (static_cast<std::int64_t>(found.size()) > maximum) return Problem::tooManySymbols(maximum);
    std::vector<std::string> missing;
    for (const auto& symbol : found)
        if (!set.symbols.contains(symbol)) missing.push_back(symbol);
    if (missing.empty()) return std::nullopt;
    // UTF-8 byte order is code-point order.
    std::sort(missing.begin(), missing.end());
    // unique drops only adjacent repeats, so it depends on the sort above.
    missing.erase(std::unique(missing.begin(), missing.end()), missing.end());
    return Problem::unsupported(std::move(missing));
}

std::string PronunciationValidator::Problem::message() const {
    if (const auto* p = getIf<TooManySymbols>())
        return fmt::format("Keep the pronunciation to {} symbols or fewer.", p->limit);
    if (is<NoSymbolsKnown>())
        return "This model does not publish a phoneme list, so a pronunciation cannot be checked here.";
    // Only Unsupported is left once the two cases above have returned, so the pointer is not null.
    const auto& list = getIf<Unsupported>()->symbols;
    std::string out;
    // Names four symbols at most: with six missing, four are quoted and " and 2 more" follows.
    const std::size_t shown = std::min<std::size_t>(list.size(), 4);
    for (std::size_t i = 0; i < shown; ++i) {
        if (i > 0) out += ", ";
        out += "\u201C" + list[i] + "\u201D";
    }
    if (list.size() > 4) out += fmt::format(" and {} more", list.size() - 4);
    out += " is not an X-SAMPA symbol this model knows.";
    return out;
}

} // namespace quillotte
