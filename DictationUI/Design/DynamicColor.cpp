/*
 * Reads a hex colour by gathering its digits into one 32-bit number, which eight digits just fill.
 * "#FF800080" becomes 0xFF800080: shifted right by 8 it leaves the colour 0xFF8000, and its low
 * byte gives alpha 128/255.
 */
#include "DictationUI/Design/DynamicColor.h"

namespace quillotte {

std::optional<Rgba> Rgba::parse(std::string_view text) {
    if (text.size() != 7 && text.size() != 9) return std::nullopt;
    if (text[0] != '#') return std::nullopt;
    std::uint32_t value = 0;
    for (const char c : text.substr(1)) {
        int digit = 0;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else return std::nullopt;
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    if (text.size() == 7) return fromHex(value);
    return Rgba::fromHex(value >> 8).withAlpha((value & 0xFF) / 255.0);
}

} // namespace quillotte
