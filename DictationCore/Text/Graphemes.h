#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// User-perceived characters: extended grapheme clusters (ICU's character
// break rules, locale-free). An emoji with a skin-tone modifier, a ZWJ family,
// a flag, a letter with combining marks and a CR LF pair are one character
// each. Everything in the system that counts "characters" counts these.
//
// Byte offsets and ranges refer to the caller's UTF-8 bytes. Ill-formed bytes
// follow the rule of Utf8.h: each ill-formed subpart is one character (it
// reads as U+FFFD) that spans its original bytes.
namespace quillotte {

struct ByteRange {
    std::size_t begin = 0;
    std::size_t end = 0;

    constexpr std::size_t size() const { return end - begin; }
    constexpr bool empty() const { return begin == end; }
    std::string_view of(std::string_view text) const { return text.substr(begin, end - begin); }

    friend constexpr bool operator==(const ByteRange&, const ByteRange&) = default;
};

// Every character boundary as a byte offset, in order: 0, ..., text.size().
// The empty text gives {0}. Iterate it backwards for reverse iteration.
std::vector<std::size_t> characterBoundaries(std::string_view text);

// The characters' byte ranges in order.
std::vector<ByteRange> characterRanges(std::string_view text);

// The characters as strings, in order; ill-formed subparts come back as U+FFFD.
std::vector<std::string> characters(std::string_view text);

// The characters of the NFC form of the text. Two such characters are equal
// with == exactly when they are canonically equivalent, which makes these the
// elements for per-character comparisons (edit distance).
std::vector<std::string> canonicalCharacters(std::string_view text);

std::size_t characterCount(std::string_view text);

// The first `count` characters (all of them when there are fewer).
std::string characterPrefix(std::string_view text, std::size_t count);
// The last `count` characters (all of them when there are fewer).
std::string characterSuffix(std::string_view text, std::size_t count);
// The text without its first `count` characters (empty when there are fewer).
std::string droppingFirstCharacters(std::string_view text, std::size_t count);
// The text without its last `count` characters (empty when there are fewer).
std::string droppingLastCharacters(std::string_view text, std::size_t count);

// The character at `index`; none when the index is past the end.
std::optional<std::string> characterAt(std::string_view text, std::size_t index);
std::optional<ByteRange> characterRangeAt(std::string_view text, std::size_t index);

// First and last character; none for the empty text. The last one is found
// without segmenting the whole text.
std::optional<ByteRange> firstCharacterRange(std::string_view text);
std::optional<ByteRange> lastCharacterRange(std::string_view text);
std::optional<std::string> firstCharacter(std::string_view text);
std::optional<std::string> lastCharacter(std::string_view text);

bool isCharacterBoundary(std::string_view text, std::size_t byteOffset);

// The start of the character that contains `byteOffset`; offsets past the end
// give text.size().
std::size_t characterBoundaryAtOrBefore(std::string_view text, std::size_t byteOffset);

} // namespace quillotte
