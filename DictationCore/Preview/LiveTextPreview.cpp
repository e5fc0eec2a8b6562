/*
 * Shortens preview text for display by trimming it, keeping the newest characters and dropping a
 * leading partial word.
 */
#include "DictationCore/Preview/LiveTextPreview.h"

#include "DictationCore/Text/CharacterProperties.h"
#include "DictationCore/Text/Graphemes.h"

#include <algorithm>

namespace quillotte {

namespace {

bool isBlank(std::string_view character) { return isWhiteSpace(character) || isNewline(character); }

// Returns a view into the caller's text, which must outlive it; text that is all blank gives an
// empty view.
std::string_view trimmed(std::string_view text) {
    const auto ranges = characterRanges(text);
    auto first = std::find_if(ranges.begin(), ranges.end(), [&](const ByteRange& r) { return !isBlank(r.of(text)); });
    if (first == ranges.end()) return {};
    auto last = std::find_if(ranges.rbegin(), ranges.rend(), [&](const ByteRange& r) { return !isBlank(r.of(text)); });
    return text.substr(first->begin, last->end - first->begin);
}

} // namespace

std::string LiveTextPreview::displayText(std::string_view text, int limit) {
    const std::string_view trimmedText = trimmed(text);
    // A negative limit counts as 0.
    const std::size_t characterLimit = limit > 0 ? static_cast<std::size_t>(limit) : 0;
    if (characterCount(trimmedText) <= characterLimit) return std::string(trimmedText);

    const std::string tail = characterSuffix(trimmedText, characterLimit);
    const auto ranges = characterRanges(tail);
    // With limit 8, "hello big world" leaves the tail "ig world", shown as the ellipsis and
    // "world". Only a plain space ends the cut word; a tail without one is kept whole.
    const auto space = std::find_if(ranges.begin(), ranges.end(), [&](const ByteRange& r) { return r.of(tail) == " "; });
    std::string answer(ellipsis);
    if (space != ranges.end() && std::next(space) != ranges.end())
        answer.append(tail, space->end);
    else
        answer.append(tail);
    return answer;
}

} // namespace quillotte
