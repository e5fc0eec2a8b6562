#pragma once

#include "DictationCleanup/Passes/RestartSpan.h"
#include "DictationCleanup/Passes/TranscriptAnalysis.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillotte {

// Finds abandoned clauses before restart markers ("meet me on Tuesday no wait
// Wednesday"), filler words and runs of spoken number words. Works on the
// words of CleanupText::words, compared in their comparison form. Pure; any
// thread.
struct RestartDetection {
    using Phrase = std::vector<std::string_view>;

    static TranscriptAnalysis analyze(std::string_view text, const std::vector<std::string>& scratchedWords,
                                      std::size_t prePassRemovedWordCount);
    static std::vector<RestartSpan> restarts(const std::vector<std::string>& words);
    static std::vector<std::size_t> fillerIndices(const std::vector<std::string>& words);
    static std::size_t spokenNumberSurplus(const std::vector<std::string>& words);
    static std::size_t coveredLength(const TranscriptAnalysis& analysis);
    static std::size_t remainingLength(const TranscriptAnalysis& analysis);

    // The length of the longest phrase (of lower-case words) that matches the
    // words from `position`; phrases of equal length in their given order.
    static std::optional<std::size_t> matchPhrase(const std::vector<Phrase>& phrases,
                                                  const std::vector<std::string>& words, std::size_t position);

    static bool isFillerWord(std::string_view word);
    static const std::vector<Phrase>& fillerPhrases();
};

} // namespace quillotte
