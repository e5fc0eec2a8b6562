/*
 * Takes the larger of two counts: five characters give (5 + 3) / 4 = 2, and three words among them
 * raise it to 3.
 */
#include "DictationCore/Personalization/TokenEstimate.h"

#include "DictationCore/Text/Graphemes.h"
#include "DictationCore/Text/Words/WordTokenizer.h"

#include <algorithm>

namespace quillotte {

std::int64_t TokenEstimate::estimate(std::string_view text) {
    const auto characters = static_cast<std::int64_t>(characterCount(text));
    const auto words = static_cast<std::int64_t>(WordTokenizer::words(text).size());
    return std::max((characters + 3) / 4, words);
}

} // namespace quillotte
