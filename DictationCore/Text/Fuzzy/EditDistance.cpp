/*
 * Turns strings into canonical characters for the bounded template, so an accented letter counts
 * as one edit however it is encoded.
 */
#include "DictationCore/Text/Fuzzy/EditDistance.h"

#include "DictationCore/Text/Graphemes.h"

namespace quillotte {

int EditDistance::between(std::string_view a, std::string_view b, int limit) {
    return bounded(canonicalCharacters(a), canonicalCharacters(b), limit);
}

bool EditDistance::isWithin(int limit, std::string_view a, std::string_view b) { return between(a, b, limit) <= limit; }

// Four characters allow 1 edit, eight allow 2, nine allow 3.
int EditDistance::tolerance(int length) {
    if (length < 5) return 1;
    if (length <= 8) return 2;
    return 3;
}

} // namespace quillotte
