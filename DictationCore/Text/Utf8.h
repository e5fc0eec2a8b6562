#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// UTF-8 decoding and encoding shared by the whole text layer.
//
// One rule for ill-formed input, used by every function of DictationCore/Text:
// each maximal ill-formed subpart (the longest prefix of a would-be sequence
// that is still valid, or a single bad byte) decodes as one U+FFFD REPLACEMENT
// CHARACTER. Functions that return new text return it well formed; functions
// that return byte offsets or ranges refer to the caller's bytes, so a
// replaced subpart still spans its original bytes. Nothing crashes on bad
// input.
namespace quillotte {

using UnicodeScalar = char32_t;

inline constexpr UnicodeScalar replacementCharacter = U'\uFFFD';

struct DecodedScalar {
    UnicodeScalar scalar = replacementCharacter;
    std::uint8_t length = 1;  // bytes consumed, 1 to 4 (0 only at the end of the text)
    bool wellFormed = false;

    friend bool operator==(const DecodedScalar&, const DecodedScalar&) = default;
};

// Decodes the scalar starting at byte `offset` (must be below the size; at or
// past the end gives length 0).
DecodedScalar decodeScalarAt(std::string_view text, std::size_t offset);

bool isValidUtf8(std::string_view text);
bool isAscii(std::string_view text);

// The text with every ill-formed subpart replaced by U+FFFD; a valid text
// comes back unchanged.
std::string sanitizedUtf8(std::string_view text);

std::vector<UnicodeScalar> decodeScalars(std::string_view text);

// Surrogates and values above U+10FFFF are encoded as U+FFFD.
void appendScalar(std::string& out, UnicodeScalar scalar);
std::string encodeScalar(UnicodeScalar scalar);
std::string encodeScalars(std::span<const UnicodeScalar> scalars);

std::optional<UnicodeScalar> firstScalar(std::string_view text);
std::optional<UnicodeScalar> lastScalar(std::string_view text);

// Number of Unicode scalars (code points), as AT-SPI counts offsets.
std::size_t scalarCount(std::string_view text);

// Byte offset of the scalar at `scalarOffset`; `scalarCount` gives the size.
// None when the offset is past the end.
std::optional<std::size_t> byteOffsetFromScalarOffset(std::string_view text, std::size_t scalarOffset);

// Scalar offset of the byte offset; none when the byte offset is past the end
// or inside a scalar.
std::optional<std::size_t> scalarOffsetFromByteOffset(std::string_view text, std::size_t byteOffset);

} // namespace quillotte
