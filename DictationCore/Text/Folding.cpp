/*
 * Provides the case and diacritic mappings that other text code uses for display and for
 * comparison. Each mapping first tests for pure ASCII, where a byte loop or a plain copy gives the
 * full answer, and otherwise goes through ICU or the normalization helpers. The folds build on one
 * another: the comparison fold is the case fold followed by the diacritic fold.
 */
#include "DictationCore/Text/Folding.h"

#include "DictationCore/Text/CharacterProperties.h"
#include "DictationCore/Text/Graphemes.h"
#include "DictationCore/Text/IcuText.h"
#include "DictationCore/Text/Normalization.h"
#include "DictationCore/Text/Utf8.h"

#include <unicode/casemap.h>
#include <unicode/uchar.h>


namespace quillotte {
namespace {

// The root locale gives the default, language-independent mappings.
constexpr const char* rootLocale = "";

// Not std::tolower: that follows the process's C locale.
std::string asciiLowercased(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

std::string asciiUppercased(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

// Needs decomposed input: in a precomposed "é" the accent is no scalar of its own and would
// survive.
std::string stripNonspacingMarks(std::string_view decomposed) {
    std::string out;
    out.reserve(decomposed.size());
    for (std::size_t i = 0; i < decomposed.size();) {
        const DecodedScalar d = decodeScalarAt(decomposed, i);
        if (!isNonspacingMark(d.scalar)) out.append(decomposed.substr(i, d.length));
        i += d.length;
    }
    return out;
}

} // namespace

// Both paths agree on ASCII because the root locale maps A-Z to a-z and nothing else there.
std::string lowercased(std::string_view text) {
    if (isAscii(text)) return asciiLowercased(text);
    return icu_text::transformUtf8(text, [](icu::StringPiece in, icu::ByteSink& out, UErrorCode& status) {
        icu::CaseMap::utf8ToLower(rootLocale, 0, in, out, nullptr, status);
    });
}

std::string uppercased(std::string_view text) {
    if (isAscii(text)) return asciiUppercased(text);
    return icu_text::transformUtf8(text, [](icu::StringPiece in, icu::ByteSink& out, UErrorCode& status) {
        icu::CaseMap::utf8ToUpper(rootLocale, 0, in, out, nullptr, status);
    });
}

// The first character is a whole grapheme cluster, so a base letter and its combining marks are
// mapped together. Empty input gives an empty string.
std::string capitalizedWord(std::string_view word) {
    const auto first = firstCharacterRange(word);
    if (!first) return {};
    return uppercased(first->of(word)) + lowercased(word.substr(first->end));
}

std::string uppercasingFirstCharacter(std::string_view text) {
    const auto first = firstCharacterRange(text);
    if (!first) return {};
    // The tail is not case-mapped, so it has to be repaired separately to keep the result well
    // formed.
    return uppercased(first->of(text)) + sanitizedUtf8(text.substr(first->end));
}

std::string caseFolded(std::string_view text) {
    // ASCII is already in NFC, so this path can skip nfc().
    if (isAscii(text)) return asciiLowercased(text);
    return nfc(icu_text::transformUtf8(text, [](icu::StringPiece in, icu::ByteSink& out, UErrorCode& status) {
        icu::CaseMap::utf8Fold(U_FOLD_CASE_DEFAULT, in, out, nullptr, status);
    }));
}

std::string diacriticFolded(std::string_view text) {
    // ASCII contains no nonspacing marks, so there is nothing to remove.
    if (isAscii(text)) return std::string(text);
    return nfc(stripNonspacingMarks(nfd(text)));
}

// "Équipe" folds to "équipe", decomposes to "e" + U+0301 + "quipe", and loses the mark to give
// "equipe".
std::string comparisonFold(std::string_view text) {
    if (isAscii(text)) return asciiLowercased(text);
    // Fold case first: some foldings bring marks of their own ("İ" folds to
    // "i" + U+0307), which the diacritic step then removes.
    return diacriticFolded(caseFolded(text));
}

bool comparisonEqual(std::string_view a, std::string_view b) { return comparisonFold(a) == comparisonFold(b); }

} // namespace quillotte
