/*
 * Decodes, checks and encodes UTF-8. Scans that need scalars go through decodeScalarAt and advance
 * by the length it reports, so they all split ill-formed input at the same places. That length is
 * at least one inside the text, which is what makes the loops end. Encoding goes through
 * appendScalar, which replaces values that UTF-8 cannot carry.
 */
#include "DictationCore/Text/Utf8.h"

namespace quillotte {
namespace {

constexpr bool isContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

} // namespace

DecodedScalar decodeScalarAt(std::string_view text, std::size_t offset) {
    // Length 0 makes no progress, so a loop must test for the end itself before it decodes.
    if (offset >= text.size()) {
        return DecodedScalar{replacementCharacter, 0, false};
    }
    // Plain char may be signed; as unsigned values, bytes from 0x80 up compare correctly with the
    // ranges below.
    const auto* p = reinterpret_cast<const unsigned char*>(text.data()) + offset;
    const std::size_t available = text.size() - offset;
    const unsigned char b0 = p[0];
    if (b0 < 0x80) {
        return DecodedScalar{b0, 1, true};
    }

    // Well-formed sequences (Unicode Table 3-7): the bounds of the second byte
    // depend on the first; every later byte is 80..BF.
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    char32_t scalar = 0;
    // C0 and C1 are left out because they could only begin overlong forms of ASCII.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
        scalar = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        scalar = b0 & 0x0F;
        // A smaller second byte would be an overlong form of a scalar below U+0800.
        if (b0 == 0xE0) low = 0xA0;
        // A larger second byte would encode a surrogate, U+D800 to U+DFFF.
        if (b0 == 0xED) high = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        scalar = b0 & 0x07;
        // A smaller second byte would be an overlong form of a scalar below U+10000.
        if (b0 == 0xF0) low = 0x90;
        // A larger second byte would go beyond U+10FFFF.
        if (b0 == 0xF4) high = 0x8F;
    } else {
        // A stray continuation byte, C0, C1 or F5 and above: only this byte is consumed, so
        // decoding starts afresh at the next one.
        return DecodedScalar{replacementCharacter, 1, false};
    }

    for (std::size_t i = 1; i < length; ++i) {
        // The text ends within the sequence; the i bytes that fitted so far count as one subpart.
        if (i >= available) {
            return DecodedScalar{replacementCharacter, static_cast<std::uint8_t>(i), false};
        }
        // E2 82 41 fails at i = 2, so E2 82 becomes one U+FFFD and 41 is then decoded as "A".
        const unsigned char b = p[i];
        const bool inRange = i == 1 ? (b >= low && b <= high) : isContinuation(b);
        if (!inRange) {
            // The maximal subpart ends before the offending byte.
            return DecodedScalar{replacementCharacter, static_cast<std::uint8_t>(i), false};
        }
        // Each later byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        scalar = (scalar << 6) | (b & 0x3F);
    }
    return DecodedScalar{scalar, static_cast<std::uint8_t>(length), true};
}

bool isAscii(std::string_view text) {
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
}

bool isValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        const DecodedScalar d = decodeScalarAt(text, i);
        if (!d.wellFormed) return false;
        i += d.length;
    }
    return true;
}

std::string sanitizedUtf8(std::string_view text) {
    if (isValidUtf8(text)) return std::string(text);
    std::string out;
    // Only a starting capacity: one bad byte grows to the three bytes of U+FFFD, so the string may
    // still have to grow.
    out.reserve(text.size() + 8);
    for (std::size_t i = 0; i < text.size();) {
        const DecodedScalar d = decodeScalarAt(text, i);
        if (d.wellFormed) {
            out.append(text.substr(i, d.length));
        } else {
            appendScalar(out, replacementCharacter);
        }
        i += d.length;
    }
    return out;
}

std::vector<UnicodeScalar> decodeScalars(std::string_view text) {
    std::vector<UnicodeScalar> out;
    // Each scalar consumes at least one byte, so this capacity suffices.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const DecodedScalar d = decodeScalarAt(text, i);
        out.push_back(d.scalar);
        i += d.length;
    }
    return out;
}

void appendScalar(std::string& out, UnicodeScalar scalar) {
    // Replacing here keeps the encoded output well formed whatever the caller passes; fromUtf16
    // relies on it for lone surrogates.
    if ((scalar >= 0xD800 && scalar <= 0xDFFF) || scalar > 0x10FFFF) {
        scalar = replacementCharacter;
    }
    if (scalar < 0x80) {
        out.push_back(static_cast<char>(scalar));
    } else if (scalar < 0x800) {
        // U+00E9 becomes C3 A9: the upper bits 0x3 go into the lead byte and the lower six, 0x29,
        // into the continuation byte.
        out.push_back(static_cast<char>(0xC0 | (scalar >> 6)));
        out.push_back(static_cast<char>(0x80 | (scalar & 0x3F)));
    } else if (scalar < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (scalar >> 12)));
        out.push_back(static_cast<char>(0x80 | ((scalar >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (scalar & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (scalar >> 18)));
        out.push_back(static_cast<char>(0x80 | ((scalar >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((scalar >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (scalar & 0x3F)));
    }
}

std::string encodeScalar(UnicodeScalar scalar) {
    std::string out;
    appendScalar(out, scalar);
    return out;
}

std::string encodeScalars(std::span<const UnicodeScalar> scalars) {
    std::string out;
    out.reserve(scalars.size());
    for (UnicodeScalar s : scalars) appendScalar(out, s);
    return out;
}

std::optional<UnicodeScalar> firstScalar(std::string_view text) {
    if (text.empty()) return std::nullopt;
    return decodeScalarAt(text, 0).scalar;
}

std::optional<UnicodeScalar> lastScalar(std::string_view text) {
    if (text.empty()) return std::nullopt;
    // A forward pass starts a scalar at every byte that is not a continuation
    // byte, so decoding forward from the last such byte at or before the final
    // four splits an ill-formed tail exactly as decoding the whole text would.
    std::size_t start = text.size() > 4 ? text.size() - 4 : 0;
    while (start > 0 && isContinuation(static_cast<unsigned char>(text[start]))) --start;
    UnicodeScalar last = replacementCharacter;
    // Several scalars may follow `start`, so the loop runs to the end and keeps the last: "abcde"
    // starts at "b" and ends with "e".
    for (std::size_t i = start; i < text.size();) {
        const DecodedScalar d = decodeScalarAt(text, i);
        last = d.scalar;
        i += d.length;
    }
    return last;
}

std::size_t scalarCount(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++count) {
        i += decodeScalarAt(text, i).length;
    }
    return count;
}

std::optional<std::size_t> byteOffsetFromScalarOffset(std::string_view text, std::size_t scalarOffset) {
    std::size_t i = 0;
    for (std::size_t n = 0; n < scalarOffset; ++n) {
        if (i >= text.size()) return std::nullopt;
        i += decodeScalarAt(text, i).length;
    }
    return i;
}

std::optional<std::size_t> scalarOffsetFromByteOffset(std::string_view text, std::size_t byteOffset) {
    if (byteOffset > text.size()) return std::nullopt;
    std::size_t i = 0;
    std::size_t n = 0;
    while (i < byteOffset) {
        i += decodeScalarAt(text, i).length;
        ++n;
    }
    // For a two-byte scalar and byte offset 1 the walk goes from 0 to 2, so there is no value.
    if (i != byteOffset) return std::nullopt;
    return n;
}

} // namespace quillotte
