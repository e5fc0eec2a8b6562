#pragma once

#include <functional>
#include <string_view>

namespace quillotte {

// Answers whether a word is a correctly spelled word of the language, so that
// learning and fuzzy replacement leave ordinary words alone. The backend
// (the desktop's spell checker) is chosen by the composition root; tests use
// a word list.
class KnownWordTest {
public:
    virtual ~KnownWordTest() = default;

    // `word` as written in the text (one word, or two words written together).
    // The empty text is no word.
    virtual bool isKnownWord(std::string_view word) const = 0;
};

// The optional known-word predicate of the pure passes; an empty function
// means that no word counts as known.
using KnownWordPredicate = std::function<bool(std::string_view)>;

// A predicate over `test`, which must outlive it.
inline KnownWordPredicate knownWordPredicate(const KnownWordTest& test) {
    return [&test](std::string_view word) { return test.isKnownWord(word); };
}

} // namespace quillotte
