#include "DictationCore/Session/DictationDelivery.h"

#include "DictationCore/Text/CharacterProperties.h"

namespace quillotte::DictationDelivery {

// White space here is the platform's whitespace-and-newline set, ICU's White_Space: category Z,
// U+000A to U+000D, U+0085, and the tab U+0009 that the platform's set holds as well.
bool isWhitespaceOrPunctuationOnly(std::string_view text) { return isAllWhiteSpaceOrPunctuation(text); }

std::optional<std::string> meaningfulText(std::string_view text) {
    if (isWhitespaceOrPunctuationOnly(text)) return std::nullopt;
    return std::string(text);
}

} // namespace quillotte::DictationDelivery
