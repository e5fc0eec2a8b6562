#include "DictationCore/Session/DictationDelivery.h"

#include "DictationCore/Text/CharacterProperties.h"
#include "DictationCore/Text/Utf8.h"

namespace quillotte::DictationDelivery {

// White space here is general category Z, U+000A to U+000D and U+0085: ICU's White_Space less the tab.
bool isWhitespaceOrPunctuationOnly(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const DecodedScalar d = decodeScalarAt(text, i);
        const bool whiteSpace = isWhiteSpace(d.scalar) && d.scalar != U'\t';
        if (!whiteSpace && !isPunctuation(d.scalar)) return false;
        i += d.length;
    }
    return true;
}

std::optional<std::string> meaningfulText(std::string_view text) {
    if (isWhitespaceOrPunctuationOnly(text)) return std::nullopt;
    return std::string(text);
}

} // namespace quillotte::DictationDelivery
