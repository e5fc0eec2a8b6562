#pragma once

#include "DictationCleanup/Continuation/SentenceContinuationResult.h"
#include "DictationCleanup/Continuation/SentenceJoinPlan.h"
#include "Platform/Language/NameTagger.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace quillotte {

// Fits a dictation to the text before the caret: no blanks in front, no
// full stop after a word that cannot end a sentence, a lowered first capital
// where the sentence before the caret is still open (unless the first word
// keeps its capital), and one space where the two texts would run together.
// Pure except for the name test; any thread.
struct SentenceContinuation {
    // Whether a text opens with a name; called with the whole text and its
    // first word, at most once per continueSentence.
    using NameTest = std::function<bool(std::string_view text, std::string_view word)>;

    static SentenceContinuationResult continueSentence(std::string_view text, const std::optional<std::string>& before,
                                                       const std::set<std::string>& keep, const NameTest& isName,
                                                       const std::optional<SentenceJoinPlan>& plan);

    static bool leavesSentenceOpen(const std::optional<std::string>& before);
    static bool needsSpace(std::string_view text, const std::optional<std::string>& before);
    static std::optional<std::string> dropDanglingStop(std::string_view text);
    static std::optional<std::string> lowerStart(std::string_view text, const std::set<std::string>& keep,
                                                 const NameTest& isName);
    static std::string firstWord(std::string_view text);
    // "I", "I'm", a word of `keep` (exact), or a word with inner capitals.
    static bool keepsCapital(std::string_view word, const std::set<std::string>& keep);

    // The name tests over the platform's tagger: the first word of the text,
    // or the first word inside a range of character positions [start, end).
    static bool startsWithName(const platform::NameTagger& tagger, std::string_view text, std::string_view word);
    static bool startsWithNameInRange(const platform::NameTagger& tagger, std::string_view text, std::size_t start,
                                      std::size_t end);
    // startsWithName bound to a tagger, which must outlive the test.
    static NameTest nameTest(const platform::NameTagger& tagger);

    // ".", "!", "?" and the ellipsis.
    static bool isEndMark(std::string_view character);
    static bool isDanglingWord(std::string_view normalizedWord);
};

} // namespace quillotte
