/*
 * Leaves the folding to the tokenizer, so keys follow its notion of words.
 */
#include "DictationCore/Personalization/PersonalizationKey.h"

#include "DictationCore/Text/Words/WordTokenizer.h"

namespace quillotte {

std::string personalizationKey(std::string_view text) { return WordTokenizer::foldedWords(text); }

} // namespace quillotte
