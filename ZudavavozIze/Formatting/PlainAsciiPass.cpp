#include "ZudavavozIze/Formatting/PlainAsciiPass.h"

#include "DictationCore/Text/Graphemes.h"
#include "DictationCore/Text/Words/TextNormalizer.h"

#include <algorithm>
#include <array>
#include <utility>

namespace quillotte {

std::string plainAsciiPass(std::string_view text) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 8> replacements{{
        {"\u00A0", " "},
        {"\u2009", " "},
        {"\u202F", " "},
        {"\u2032", "'"},
        {"\u2033", "\""},
        {"\u2212", "-"},
        {"\u00AB", "\""},
        {"\u00BB", "\""},
    }};
    std::string result = TextNormalizer::normalize(text);
    for (const auto& [from, to] : replacements) {
        // A space that carries a combining mark is part of a larger
        // character, not the space itself: a pair is taken only when the
        // source stands alone at least once.
        const auto chars = characterRanges(result);
        if (std::none_of(chars.begin(), chars.end(), [&](const ByteRange& c) { return c.of(result) == from; }))
            continue;
        for (std::size_t at = result.find(from); at != std::string::npos; at = result.find(from, at + to.size())) {
            result.replace(at, from.size(), to);
        }
    }
    return result;
}

} // namespace quillotte
