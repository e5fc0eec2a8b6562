#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace quillotte {

// A text split into its words and the text between them, losslessly: leading,
// then each word followed by its separator, gives the text back.
struct TokenizedText {
    // The text before the first word; the whole text when it holds no word.
    std::string leading;
    std::vector<std::string> words;
    // separators[i] is the text after words[i], up to the next word or the end.
    std::vector<std::string> separators;

    // Rebuilds the text; separators beyond the number of words are ignored.
    // Callers replace entries of `words` and rebuild through this.
    std::string text() const;

    // True when `index` names a separator that is non-empty and consists of
    // whitespace characters only.
    bool isWhitespaceSeparator(std::ptrdiff_t index) const;

    friend bool operator==(const TokenizedText& a, const TokenizedText& b);
};

} // namespace quillotte
