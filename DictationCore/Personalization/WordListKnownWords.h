#pragma once

#include "DictationCore/Personalization/KnownWordTest.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_set>

namespace quillotte {

// A known-word test over a fixed list, for tests and for callers that carry
// their own vocabulary. Words compare without regard to letter case, and a
// capitalised form of a listed word is known too, as a spell checker sees
// sentence starts.
class WordListKnownWords final : public KnownWordTest {
public:
    WordListKnownWords() = default;
    WordListKnownWords(std::initializer_list<std::string_view> words);

    void add(std::string_view word);
    bool isKnownWord(std::string_view word) const override;

private:
    std::unordered_set<std::string> words_;
};

} // namespace quillotte
