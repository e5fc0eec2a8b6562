/*
 * Picks the letter for a custom kind's mark and joins it with the category into a comparable key.
 */
#include "DictationCore/Personalization/CustomKindMark.h"

#include "DictationCore/Text/Folding.h"
#include "DictationCore/Text/Graphemes.h"
#include "DictationCore/Text/Trimming.h"

namespace quillotte {

std::string CustomKindMark::initialLetterForKind(std::string_view initialLetter, std::string_view name) {
    // The name is tried only when the initial letter has no character left after trimming; the dot
    // needs both to be empty.
    for (std::string_view source : {initialLetter, name}) {
        if (auto first = firstCharacter(trimmingHorizontalWhiteSpace(source))) return uppercased(*first);
    }
    return "\u00B7";
}

std::string CustomKindMark::key(std::string_view markCategoryRawValue, std::string_view letter) {
    std::string text(markCategoryRawValue);
    text += '/';
    text += letter;
    return text;
}

} // namespace quillotte
