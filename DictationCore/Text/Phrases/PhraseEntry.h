#pragma once

#include "DictationCore/Support/Uuid.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillotte {

// One replacement made by PhraseEntry::findHits.
struct PhraseHit {
    Uuid id;
    // The matched words as they stood, with the separators between them.
    std::string matchedText;
    std::string replacement;
    // Index of the first matched word among the text's words.
    std::size_t wordIndex = 0;

    friend bool operator==(const PhraseHit& a, const PhraseHit& b);
};

struct PhraseFindResult {
    std::string text;
    std::vector<PhraseHit> hits;

    friend bool operator==(const PhraseFindResult& a, const PhraseFindResult& b);
};

// A known phrase of one or more words and its replacement: the engine behind
// snippet triggers and exact dictionary replacements. Matching is on whole
// words, on lower-cased words (accents kept), leftmost and longest, and a
// phrase spans only words separated by plain whitespace. Pure; safe on any
// thread.
struct PhraseEntry {
    Uuid id;
    std::string phrase;
    std::string replacement;
    // The phrase's words, lower-cased and joined with single spaces.
    std::string key;
    std::size_t wordCount = 0;

    // No entry when the phrase holds no word.
    static std::optional<PhraseEntry> make(const Uuid& id, std::string_view phrase, std::string_view replacement);

    // The text with every match replaced, and the hits in text order. Of two
    // entries with the same key the first is used.
    static PhraseFindResult findHits(std::string_view text, const std::vector<PhraseEntry>& entries);

    friend bool operator==(const PhraseEntry& a, const PhraseEntry& b);
};

} // namespace quillotte
