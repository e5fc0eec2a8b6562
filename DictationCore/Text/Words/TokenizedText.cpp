/*
 * Puts a split text back together and compares two splits piece by piece. Equality therefore
 * depends on where the boundaries fall as well as on the rebuilt text.
 */
#include "DictationCore/Text/Words/TokenizedText.h"

#include "DictationCore/Text/CharacterProperties.h"
#include "DictationCore/Text/Graphemes.h"
#include "DictationCore/Text/Normalization.h"

namespace quillotte {
namespace {

bool canonicallyEqualLists(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    // Must come first: the loop indexes b by a's length.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!canonicallyEqual(a[i], b[i])) return false;
    return true;
}

} // namespace

std::string TokenizedText::text() const {
    std::string out = leading;
    for (std::size_t i = 0; i < words.size(); ++i) {
        out += words[i];
        // The bound lets a list with fewer separators than words rebuild without reading past its
        // end.
        if (i < separators.size()) out += separators[i];
    }
    return out;
}

bool TokenizedText::isWhitespaceSeparator(std::ptrdiff_t index) const {
    // Indexes outside the list, -1 included, answer false.
    if (index < 0 || static_cast<std::size_t>(index) >= separators.size()) return false;
    const std::string& separator = separators[static_cast<std::size_t>(index)];
    // An empty separator has no character for the loop to reject, so without this it would count
    // as whitespace.
    if (separator.empty()) return false;
    for (const ByteRange& character : characterRanges(separator))
        if (!isWhiteSpace(character.of(separator))) return false;
    return true;
}

bool operator==(const TokenizedText& a, const TokenizedText& b) {
    return canonicallyEqual(a.leading, b.leading) && canonicallyEqualLists(a.words, b.words) &&
           canonicallyEqualLists(a.separators, b.separators);
}

} // namespace quillotte
