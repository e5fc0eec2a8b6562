#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace quillotte {

// The built-in texts of the voice-training course, by key. A key the table
// lacks stands for its own text. Formats are filled through
// Placeholders::integers, never through printf.
struct TeachStrings {
    enum class Key { scoreCardCaption, scoreCardFacts, scoreAccessibilityCard };

    // "score.card.caption", "score.card.facts", "score.a11y.card".
    static std::string_view rawValue(Key key);
    static std::string text(Key key);
    // The text of a raw key; the key itself when the table has no entry.
    static std::string text(std::string_view rawKey);
    // The key's text with each "%d" filled by the next integer.
    static std::string format(Key key, std::initializer_list<std::int64_t> values);
};

} // namespace quillotte
