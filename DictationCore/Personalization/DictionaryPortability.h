#pragma once

#include "DictationCore/Personalization/PhonemeSymbolSet.h"
#include "DictationCore/Personalization/PortabilityError.h"
#include "DictationCore/Personalization/PortabilityReport.h"
#include "DictationCore/Personalization/PortableSnippet.h"
#include "DictationCore/Personalization/PortableTerm.h"

#include <tl/expected.hpp>

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace quillotte {

// The export files of the personal dictionary and the snippets, and reading
// them back: a JSON form and a plain-text form (comma-separated by default,
// offered as CSV). Works on strings only. A reader either rejects a file as a
// whole or returns the rows it accepted with one message per skipped row;
// duplicates (by personalizationKey) are found within the file only.
//
// Spreadsheets run a cell that begins with "=", "+", "-" or "@" as a formula,
// and terms can come from other people's files, so the plain-text writer
// puts an apostrophe before such a cell (and before a cell that itself begins
// with an apostrophe), and the plain-text readers take one such apostrophe
// off again: opening an export in a spreadsheet must never run a formula
// that someone else wrote into a term.
// The JSON readers take every entry as decoded, untrimmed; the JSON snippet
// reader checks no length.
//
// Pure; safe on any thread.
struct DictionaryPortability {
    static constexpr std::array<std::string_view, 6> termColumns{"term",    "replacement", "pronunciation",
                                                                 "starred", "enabled",     "uses"};
    static constexpr std::array<std::string_view, 3> snippetColumns{"trigger", "expansion", "enabled"};

    // Column names, then one line per term; every line ends with a line feed.
    static std::string plainTextTerms(const std::vector<PortableTerm>& terms);
    // Pretty-printed with sorted keys. badJSON when a text is not UTF-8.
    [[nodiscard]] static tl::expected<std::string, PortabilityError> jsonTerms(const std::vector<PortableTerm>& terms);

    // The file's bytes as they are: notText when they are not UTF-8 (a
    // Latin-1 or UTF-16 file); noRows when the text holds no row or no row
    // is accepted.
    //
    // With a symbol set, a pronunciation the validator finds a problem with is
    // dropped and the term kept; without one, pronunciations are carried
    // unchecked. Both readers behave alike here.
    [[nodiscard]] static tl::expected<PortabilityReport<PortableTerm>, PortabilityError> importTermsText(
        std::string_view text, const PhonemeSymbolSet* symbols = nullptr);
    // notText, badJSON or noRows.
    [[nodiscard]] static tl::expected<PortabilityReport<PortableTerm>, PortabilityError> importTerms(
        std::string_view json, const PhonemeSymbolSet* symbols = nullptr);

    static std::string plainTextSnippets(const std::vector<PortableSnippet>& snippets);
    [[nodiscard]] static tl::expected<std::string, PortabilityError> jsonSnippets(
        const std::vector<PortableSnippet>& snippets);
    // notText or noRows, as for terms.
    [[nodiscard]] static tl::expected<PortabilityReport<PortableSnippet>, PortabilityError> importSnippetsText(
        std::string_view text);
    [[nodiscard]] static tl::expected<PortabilityReport<PortableSnippet>, PortabilityError> importSnippets(
        std::string_view json);

    // A flag cell reads as true when, trimmed and lower-cased, it is one of
    // "true", "yes", "1", "y", "starred", "on".
    static bool isTrueWord(std::string_view cell);
};

} // namespace quillotte
