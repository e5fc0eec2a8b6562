#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// UTF-16 views of UTF-8 text, for interfaces that count in UTF-16 code units.
// A scalar above U+FFFF counts two units; an ill-formed UTF-8 subpart counts
// one (it reads as U+FFFD, see Utf8.h). Offsets that would fall between the
// two halves of a surrogate pair, or past the end, give no value.
namespace quillotte {

std::size_t utf16Length(std::string_view text);

std::u16string toUtf16(std::string_view text);
// Unpaired surrogates become U+FFFD.
std::string fromUtf16(std::u16string_view text);

// Byte offset of a UTF-16 offset; none when it splits a surrogate pair or is
// past the end.
std::optional<std::size_t> byteOffsetFromUtf16Offset(std::string_view text, std::size_t utf16Offset);
// UTF-16 offset of a byte offset; none when it lies inside a scalar or past
// the end.
std::optional<std::size_t> utf16OffsetFromByteOffset(std::string_view text, std::size_t byteOffset);

// Between UTF-16 offsets and scalar (code point) offsets, which AT-SPI's
// GTK side counts in. UTF-16 offset of a scalar offset: none past the end.
std::optional<std::size_t> utf16OffsetFromScalarOffset(std::string_view text, std::size_t scalarOffset);
// Scalar offset of a UTF-16 offset: none when it splits a surrogate pair or
// is past the end.
std::optional<std::size_t> scalarOffsetFromUtf16Offset(std::string_view text, std::size_t utf16Offset);

// UTF-16 offset where the character at `characterIndex` starts;
// `characterIndex == characterCount(text)` gives the UTF-16 length. None past
// that.
std::optional<std::size_t> utf16OffsetFromCharacterIndex(std::string_view text, std::size_t characterIndex);
// Index of the character starting at `utf16Offset` (the UTF-16 length gives
// the character count); none when the offset is not a character boundary.
std::optional<std::size_t> characterIndexFromUtf16Offset(std::string_view text, std::size_t utf16Offset);

// The start of the character containing `utf16Offset`, as a UTF-16 offset;
// offsets past the end clamp to the UTF-16 length.
std::size_t clampUtf16OffsetToCharacterBoundary(std::string_view text, std::size_t utf16Offset);

// The text of the UTF-16 range [location, location + length); none when
// either end splits a surrogate pair or lies past the end.
std::optional<std::string> substringByUtf16Range(std::string_view text, std::size_t location, std::size_t length);

} // namespace quillotte
