#pragma once

#include "DictationCleanup/Text/CleanupLines.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillotte {

struct RepeatCollapseResult {
    std::string text;
    // Words dropped over all lines; 0 when nothing changed.
    std::size_t removedWordCount = 0;

    friend bool operator==(const RepeatCollapseResult&, const RepeatCollapseResult&) = default;
};

// Removes stutters: a word said twice in a row and a phrase of two to four
// words said again at once. Correct doubles ("had had", "bye bye", "not not"), spoken
// symbols ("dash dash"), numbers ("five five five", "one two one two" of a
// phone number or a code) and spelled letters ("b b seven", "j r r"; not "a"
// or "i", which are words) stay; nothing collapses across a sentence end
// or a line break. The first copy is kept as written. Pure; any thread.
struct RepeatCollapse {
    static RepeatCollapseResult collapse(std::string_view text);
    // The same on words whose comparison forms are known; answers the number
    // of words dropped.
    static std::size_t collapseLines(CleanupLines& lines);

    // The length of a phrase starting at `index` of `words` that repeats the
    // last words of `kept`, longest first.
    static std::optional<std::size_t> repeatedPhraseLength(const std::vector<std::string>& kept,
                                                           const std::vector<std::string>& words, std::size_t index);
    static std::optional<std::size_t> repeatedPhraseLength(const CleanupLine& kept, const CleanupLine& words,
                                                           std::size_t index);

    static bool isLegitimateDouble(std::string_view word);
    static bool isSpokenSymbol(std::string_view word);
    // A spoken number word up to "thousand", or a word with a digit.
    static bool isNumberWord(std::string_view word);
};

} // namespace quillotte
