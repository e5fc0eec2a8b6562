/*
 * Joins a number and a noun; just 1 takes the singular, so -1 takes the plural.
 */
#include "DictationCore/Text/CountedNoun.h"

namespace quillotte {

std::string countedNoun(std::int64_t count, std::string_view singular, std::string_view plural) {
    std::string text = std::to_string(count);
    text += ' ';
    text += count == 1 ? singular : plural;
    return text;
}

} // namespace quillotte
