#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace quillotte::platform {

// A word n-gram model of a language: how likely a word is after the words
// before it. Callable from any thread.
class NgramModel {
public:
    virtual ~NgramModel() = default;

    // The start of a sentence, as a word of the history.
    static constexpr std::string_view sentenceStart = "<s>";
    // The end of a sentence, as the word asked about.
    static constexpr std::string_view sentenceEnd = "</s>";

    // log10 P(word | history), the history in text order (oldest first; the
    // model reads as much of it as its order allows), words lower case. None
    // when the model does not know the word.
    virtual std::optional<double> log10Probability(std::string_view word,
                                                   std::span<const std::string_view> history) const = 0;
};

} // namespace quillotte::platform
