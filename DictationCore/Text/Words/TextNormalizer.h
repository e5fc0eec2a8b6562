#pragma once

#include <string>
#include <string_view>

namespace quillotte {

// Two small clean-ups applied before comparing, showing or inserting text.
// Pure; safe on any thread.
struct TextNormalizer {
    // Typographic double and single quotes, the em and en dash and the
    // ellipsis become plain ASCII punctuation; nothing else changes.
    static std::string normalize(std::string_view text);

    // Every run of whitespace characters becomes one U+0020 space, with none
    // at either end.
    static std::string collapsingWhitespace(std::string_view text);
};

} // namespace quillotte
