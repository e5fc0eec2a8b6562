/*
 * Converts between UTF-8 and UTF-16 and translates offsets between bytes, scalars, characters and
 * UTF-16 units. The offset functions walk the text from its start, adding one or two units for
 * each decoded scalar, so their cost grows with the distance walked. Those that deal in characters
 * combine such a walk with the byte positions from characterBoundaries, which makes the byte
 * offset the common currency between them.
 */
#include "DictationCore/Text/Utf16.h"

#include "DictationCore/Text/Graphemes.h"
#include "DictationCore/Text/Utf8.h"

#include <algorithm>

namespace quillotte {
namespace {

// U+10000 is the first scalar that needs a surrogate pair.
constexpr std::size_t unitsOf(UnicodeScalar s) { return s >= 0x10000 ? 2 : 1; }

} // namespace

std::size_t utf16Length(std::string_view text) {
    std::size_t units = 0;
    for (std::size_t i = 0; i < text.size();) {
        const DecodedScalar d = decodeScalarAt(text, i);
        units += unitsOf(d.scalar);
        i += d.length;
    }
    return units;
}

std::u16string toUtf16(std::string_view text) {
    std::u16string out;
    // Enough for any input: a scalar of one to three bytes becomes one unit, and one of four bytes
    // becomes two.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const DecodedScalar d = decodeScalarAt(text, i);
        if (d.scalar >= 0x10000) {
            // U+1F600 gives v = 0xF600; its upper ten bits 0x3D make 0xD83D and its lower ten bits
            // 0x200 make 0xDE00.
            const char32_t v = d.scalar - 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(d.scalar));
        }
        i += d.length;
    }
    return out;
}

std::string fromUtf16(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t u = text[i];
        // The bounds test must precede the reads of text[i + 1], since a high surrogate may be the
        // last unit.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            appendScalar(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00));
            // Steps over the low half, which would otherwise be read again as a lone surrogate.
            ++i;
        } else {
            appendScalar(out, u);  // a lone surrogate becomes U+FFFD
        }
    }
    return out;
}

std::optional<std::size_t> byteOffsetFromUtf16Offset(std::string_view text, std::size_t utf16Offset) {
    std::size_t units = 0;
    std::size_t i = 0;
    while (units < utf16Offset) {
        if (i >= text.size()) return std::nullopt;
        const DecodedScalar d = decodeScalarAt(text, i);
        units += unitsOf(d.scalar);
        i += d.length;
    }
    // A pair moves the count by two and can jump over the target. In "a" followed by U+1F600 the
    // count goes 0, 1, 3, so offset 2 gives no value.
    if (units != utf16Offset) return std::nullopt;
    return i;
}

std::optional<std::size_t> utf16OffsetFromByteOffset(std::string_view text, std::size_t byteOffset) {
    if (byteOffset > text.size()) return std::nullopt;
    std::size_t units = 0;
    std::size_t i = 0;
    while (i < byteOffset) {
        const DecodedScalar d = decodeScalarAt(text, i);
        units += unitsOf(d.scalar);
        i += d.length;
    }
    // The walk overshoots when the byte offset lies inside a scalar.
    if (i != byteOffset) return std::nullopt;
    return units;
}

std::optional<std::size_t> utf16OffsetFromScalarOffset(std::string_view text, std::size_t scalarOffset) {
    std::size_t units = 0;
    std::size_t i = 0;
    for (std::size_t n = 0; n < scalarOffset; ++n) {
        if (i >= text.size()) return std::nullopt;
        const DecodedScalar d = decodeScalarAt(text, i);
        units += unitsOf(d.scalar);
        i += d.length;
    }
    // A scalar offset cannot split a pair, so running out of text is the only failure.
    return units;
}

std::optional<std::size_t> scalarOffsetFromUtf16Offset(std::string_view text, std::size_t utf16Offset) {
    std::size_t units = 0;
    std::size_t scalars = 0;
    for (std::size_t i = 0; units < utf16Offset; ++scalars) {
        if (i >= text.size()) return std::nullopt;
        const DecodedScalar d = decodeScalarAt(text, i);
        units += unitsOf(d.scalar);
        i += d.length;
    }
    if (units != utf16Offset) return std::nullopt;
    return scalars;
}

std::optional<std::size_t> utf16OffsetFromCharacterIndex(std::string_view text, std::size_t characterIndex) {
    const std::vector<std::size_t> b = characterBoundaries(text);
    // The boundaries include the end of the text, so an index equal to the character count is
    // still accepted.
    if (characterIndex >= b.size()) return std::nullopt;
    return utf16OffsetFromByteOffset(text, b[characterIndex]);
}

std::optional<std::size_t> characterIndexFromUtf16Offset(std::string_view text, std::size_t utf16Offset) {
    const auto byte = byteOffsetFromUtf16Offset(text, utf16Offset);
    if (!byte) return std::nullopt;
    const std::vector<std::size_t> b = characterBoundaries(text);
    const auto it = std::lower_bound(b.begin(), b.end(), *byte);
    // The search finds the first boundary at or after the byte. A later one means that the offset
    // lies inside a character, for example between a letter and its combining accent.
    if (it == b.end() || *it != *byte) return std::nullopt;
    return static_cast<std::size_t>(it - b.begin());
}

std::size_t clampUtf16OffsetToCharacterBoundary(std::string_view text, std::size_t utf16Offset) {
    // Walk the characters, keeping the UTF-16 offset of each start.
    const std::vector<std::size_t> b = characterBoundaries(text);
    std::size_t units = 0;
    std::size_t byte = 0;
    std::size_t start = 0;
    for (std::size_t k = 1; k < b.size(); ++k) {
        // `start` stays one character behind `units`. For "a", U+1F600, "b" and offset 2, the
        // second round has start 1 and units 3, so the answer is 1.
        start = units;
        while (byte < b[k]) {
            const DecodedScalar d = decodeScalarAt(text, byte);
            units += unitsOf(d.scalar);
            byte += d.length;
        }
        if (utf16Offset < units) return start;
    }
    return units;
}

std::optional<std::string> substringByUtf16Range(std::string_view text, std::size_t location, std::size_t length) {
    // Refuses a range whose end does not fit in size_t; the subtraction tests this without
    // overflowing itself.
    if (length > SIZE_MAX - location) return std::nullopt;
    const auto begin = byteOffsetFromUtf16Offset(text, location);
    if (!begin) return std::nullopt;
    // The length is measured from `begin`, which is the start of a scalar, so the remainder
    // decodes as it does within the whole text.
    const auto rest = byteOffsetFromUtf16Offset(text.substr(*begin), length);
    if (!rest) return std::nullopt;
    return sanitizedUtf8(text.substr(*begin, *rest));
}

} // namespace quillotte
