#include "DictationCore/Text/Words/TextNormalizer.h"

#include "DictationCore/Text/CharacterProperties.h"
#include "DictationCore/Text/Graphemes.h"

#include <algorithm>
#include <array>
#include <utility>

namespace quillotte {
namespace {

// In this order; no replacement produces a character a later one replaces.
constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kReplacements{{
    {"\u201C", "\""},
    {"\u201D", "\""},
    {"\u2018", "'"},
    {"\u2019", "'"},
    {"\u2014", "--"},
    {"\u2013", "-"},
    {"\u2026", "..."},
}};

} // namespace

std::string TextNormalizer::normalize(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // Whole characters only: a quote or dash carrying a combining mark is
    // another character and stays as it is. The replacements are plain ASCII
    // punctuation, which joins its neighbours into a character no more and no
    // less than the mark it replaces, so one pass over the original
    // characters gives what the steps in order would.
    for (const ByteRange& range : characterRanges(text)) {
        const std::string_view character = range.of(text);
        const auto found = std::find_if(kReplacements.begin(), kReplacements.end(),
                                        [&](const auto& replacement) { return replacement.first == character; });
        out += found != kReplacements.end() ? found->second : character;
    }
    return out;
}

std::string TextNormalizer::collapsingWhitespace(std::string_view text) {
    std::string out;
    bool pendingSpace = false;
    for (const ByteRange& range : characterRanges(text)) {
        const std::string_view character = range.of(text);
        if (isWhiteSpace(character)) {
            pendingSpace = !out.empty();
            continue;
        }
        if (pendingSpace) out += ' ';
        pendingSpace = false;
        out += character;
    }
    return out;
}

} // namespace quillotte
