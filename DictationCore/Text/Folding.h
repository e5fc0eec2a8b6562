#pragma once

#include <string>
#include <string_view>

// Case and diacritic folding, always without regard to any locale (no Turkish
// dotless i, no Lithuanian rules). Case mappings are the full Unicode default
// mappings, so one character may become several ("ß" upper-cases to "SS").
// Every result is well formed; the folds return NFC.
namespace quillotte {

std::string lowercased(std::string_view text);
std::string uppercased(std::string_view text);

// The first character upper-cased, the rest lower-cased ("mcDONALD" gives
// "Mcdonald", "ßa" gives "SSa").
std::string capitalizedWord(std::string_view word);
// The first character upper-cased, the rest unchanged.
std::string uppercasingFirstCharacter(std::string_view text);

// Unicode default full case folding ("Straße" folds to "strasse"), in NFC.
std::string caseFolded(std::string_view text);

// Diacritics removed: decomposed, every nonspacing mark (general category Mn)
// dropped, recomposed. "Crème" gives "Creme"; letters without a decomposition
// ("ø", "ł") stay as they are.
std::string diacriticFolded(std::string_view text);

// Case and diacritics removed: the comparison key of words. "Émile" and
// "emile" fold to the same text. Equal folds are equal bytes (NFC).
std::string comparisonFold(std::string_view text);
bool comparisonEqual(std::string_view a, std::string_view b);

} // namespace quillotte
