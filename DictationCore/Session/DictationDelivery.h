#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quillotte {

// Whether a text is worth delivering at all.
namespace DictationDelivery {

// True for the empty text and for text whose every Unicode scalar is white
// space (line breaks included) or punctuation (general category P). Symbols
// (currency, mathematical signs, emoji), letters and digits are meaningful.
bool isWhitespaceOrPunctuationOnly(std::string_view text);

// The text unchanged (never trimmed) when it has meaningful content; none otherwise.
std::optional<std::string> meaningfulText(std::string_view text);

} // namespace DictationDelivery
} // namespace quillotte
