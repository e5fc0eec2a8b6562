#include "DictationCleanup/Passes/RepeatCollapse.h"

#include "DictationCleanup/Text/CleanupText.h"

#include <algorithm>
#include <unordered_set>

namespace quillotte {
namespace {

constexpr std::size_t kLongestPhrase = 4;

} // namespace

bool RepeatCollapse::isLegitimateDouble(std::string_view word) {
    static const std::unordered_set<std::string_view> set{
        "had", "that", "very", "really", "so",    "no",    "long", "ha",   "bye",  "yeah", "hey",
        "night", "again", "more", "less", "far", "well", "run",  "went", "come", "go"};
    return set.contains(word);
}

bool RepeatCollapse::isSpokenSymbol(std::string_view word) {
    static const std::unordered_set<std::string_view> set{"dash",     "hyphen", "minus", "dot",  "slash",
                                                          "backslash", "underscore", "star", "asterisk", "equals",
                                                          "plus",     "colon",  "pipe",  "ampersand", "hash"};
    return set.contains(word);
}

std::optional<std::size_t> RepeatCollapse::repeatedPhraseLength(const std::vector<std::string>& kept,
                                                                const std::vector<std::string>& words,
                                                                std::size_t index) {
    if (index > words.size()) return std::nullopt;
    const std::size_t longest = std::min({kLongestPhrase, words.size() - index, kept.size()});
    if (longest < 2) return std::nullopt;
    for (std::size_t n = longest; n >= 2; --n) {
        const std::size_t tailStart = kept.size() - n;
        bool repeats = true;
        bool allSymbols = true;
        for (std::size_t k = 0; k < n && repeats; ++k) {
            const std::string& tailWord = kept[tailStart + k];
            const std::string tailKey = CleanupText::normalizedWord(tailWord);
            if (tailKey.empty() || CleanupText::endsSentence(tailWord) ||
                tailKey != CleanupText::normalizedWord(words[index + k]))
                repeats = false;
            allSymbols = allSymbols && isSpokenSymbol(tailKey);
        }
        if (repeats && !allSymbols) return n;
    }
    return std::nullopt;
}

RepeatCollapseResult RepeatCollapse::collapse(std::string_view text) {
    if (CleanupText::words(text).size() < 2) return RepeatCollapseResult{std::string(text), 0};
    std::size_t removed = 0;
    std::vector<std::string> results;
    for (const std::string& line : CleanupText::lines(text)) {
        const std::vector<std::string> words = CleanupText::words(line);
        std::vector<std::string> kept;
        std::size_t i = 0;
        while (i < words.size()) {
            if (const auto n = repeatedPhraseLength(kept, words, i)) {
                i += *n;
                removed += *n;
                continue;
            }
            const std::string& word = words[i];
            bool keep = true;
            if (!kept.empty() && !CleanupText::endsSentence(kept.back())) {
                const std::string lastKey = CleanupText::normalizedWord(kept.back());
                const std::string key = CleanupText::normalizedWord(word);
                if (!lastKey.empty() && lastKey == key && !isLegitimateDouble(key) && !isSpokenSymbol(key))
                    keep = false;
            }
            if (keep) {
                kept.push_back(word);
            } else {
                ++removed;
            }
            ++i;
        }
        results.push_back(CleanupText::joined(kept, " "));
    }
    return RepeatCollapseResult{CleanupText::joined(results, "\n"), removed};
}

} // namespace quillotte
