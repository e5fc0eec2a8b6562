#pragma once

#include <string>
#include <string_view>
#include <unordered_set>

namespace quillotte {

// Whether two words are likely to sound alike: a consonant skeleton of a word
// (the key), a looser one that also ignores voicing, and a fuzzy match that
// combines both with edit distance. The rewrite rules concern Latin letters;
// letters of other scripts pass through unchanged. Pure; safe on any thread.
struct PhoneticKey {
    // a, e, i, o, u, y, h, w: dropped from a key except in its first position.
    static const std::unordered_set<std::string>& droppedLetters();

    // The letters of the text, comparison-folded and lower-cased.
    static std::string letters(std::string_view text);
    static std::string key(std::string_view word);
    // The key with d, b, g written as t, p, k.
    static std::string keys(std::string_view word);
    static bool fuzzyMatch(std::string_view a, std::string_view b);
};

} // namespace quillotte
