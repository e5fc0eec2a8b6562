#include "DictationCore/Session/DictationDelivery.h"

#include "DictationCore/Text/CharacterProperties.h"

namespace quillotte::DictationDelivery {

bool isWhitespaceOrPunctuationOnly(std::string_view text) { return isAllWhiteSpaceOrPunctuation(text); }

std::optional<std::string> meaningfulText(std::string_view text) {
    if (isWhitespaceOrPunctuationOnly(text)) return std::nullopt;
    return std::string(text);
}

} // namespace quillotte::DictationDelivery
