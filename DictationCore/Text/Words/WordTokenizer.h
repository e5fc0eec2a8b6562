#pragma once

#include "DictationCore/Text/Words/TokenizedText.h"

#include <string>
#include <string_view>
#include <vector>

namespace quillotte {

// The system's single definition of a word. A word is a run of characters
// (grapheme clusters) whose first scalar is alphabetic or numeric, or that are
// an apostrophe (U+0027, U+2019); apostrophes at the edges of a run belong to
// the text around it. Everything else separates words.
//
// Pure functions; safe on any thread.
struct WordTokenizer {
    static TokenizedText tokenize(std::string_view text);
    static TokenizedText tokenizeBody(std::string_view text);
    static std::vector<std::string> words(std::string_view text);

    // Case- and accent-free words of the text joined by single spaces, with
    // every scalar that is not a letter, mark, number or U+0020 dropped
    // (so words separated only by a tab or line break run together).
    static std::string foldedWords(std::string_view text);
    // The folded letters, marks and numbers of the text, spaces dropped too.
    static std::string compactKey(std::string_view text);

    // Whether one grapheme cluster is a word character.
    static bool isWordCharacter(std::string_view character);
};

} // namespace quillotte
