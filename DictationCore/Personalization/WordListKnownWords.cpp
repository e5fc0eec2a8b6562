/*
 * Stores and looks up words in one shared form, lower-cased then normalised; both sides must keep
 * using it or listed words stop matching. An empty word is neither stored nor known.
 */
#include "DictationCore/Personalization/WordListKnownWords.h"

#include "DictationCore/Text/Folding.h"
#include "DictationCore/Text/Normalization.h"

namespace quillotte {

WordListKnownWords::WordListKnownWords(std::initializer_list<std::string_view> words) {
    for (auto w : words) add(w);
}

void WordListKnownWords::add(std::string_view word) {
    if (!word.empty()) words_.insert(nfc(lowercased(word)));
}

bool WordListKnownWords::isKnownWord(std::string_view word) const {
    return !word.empty() && words_.contains(nfc(lowercased(word)));
}

} // namespace quillotte
