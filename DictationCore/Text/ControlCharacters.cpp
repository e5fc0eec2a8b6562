/*
 * Copies text byte by byte into a new string, leaving out control characters, some of which take
 * two bytes.
 */
#include "DictationCore/Text/ControlCharacters.h"

namespace quillotte {

std::string removingControlCharacters(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte < 0x20 && byte != '\n' && byte != '\t') || byte == 0x7f) continue;
        // U+0080...U+009F are C2 80...C2 9F.
        if (byte == 0xc2 && i + 1 < text.size()) {
            const auto next = static_cast<unsigned char>(text[i + 1]);
            if (next >= 0x80 && next <= 0x9f) {
                // Skips the second byte too; left behind, it would be a stray continuation byte.
                ++i;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

} // namespace quillotte
