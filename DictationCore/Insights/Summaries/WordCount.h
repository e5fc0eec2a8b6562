/*
 * Pairs a word with its tally; two values are equal when the counts match and the words are
 * canonically equivalent, so composed and decomposed spellings of é agree.
 */
#pragma once

#include "DictationCore/Text/Normalization.h"

#include <cstdint>
#include <ostream>
#include <string>

namespace quillotte {

// A word and how often it occurred.
struct WordCount {
    std::string word;
    std::int64_t count = 0;

    friend bool operator==(const WordCount& a, const WordCount& b) {
        return a.count == b.count && canonicallyEqual(a.word, b.word);
    }
    friend std::ostream& operator<<(std::ostream& os, const WordCount& w) { return os << w.word << "x" << w.count; }
};

} // namespace quillotte
