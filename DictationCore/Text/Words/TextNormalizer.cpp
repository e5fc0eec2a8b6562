#include "DictationCore/Text/Words/TextNormalizer.h"

#include "DictationCore/Text/CharacterProperties.h"
#include "DictationCore/Text/Graphemes.h"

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
    std::size_t i = 0;
    while (i < text.size()) {
        bool replaced = false;
        // Every character of the table is three bytes starting with 0xE2.
        if (static_cast<unsigned char>(text[i]) == 0xE2) {
            for (const auto& [from, to] : kReplacements) {
                if (text.substr(i, from.size()) == from) {
                    out += to;
                    i += from.size();
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced) out += text[i++];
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
