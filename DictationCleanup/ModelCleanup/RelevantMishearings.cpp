/*
 * Collects the text's normalized words in a hash set once and tests the heard words of each
 * mishearing against it, so word order and repeats do not count. Matches are copied out in their
 * input order.
 */
#include "DictationCleanup/ModelCleanup/RelevantMishearings.h"

#include "DictationCleanup/Text/CleanupText.h"

#include <string>
#include <unordered_set>

namespace quillotte {

std::vector<CleanupMishearing> RelevantMishearings::in(const std::vector<CleanupMishearing>& mishearings,
                                                       std::string_view text) {
    std::unordered_set<std::string> words;
    for (std::string& word : CleanupText::normalizedWords(text))
        if (!word.empty()) words.insert(std::move(word));
    std::vector<CleanupMishearing> kept;
    for (const CleanupMishearing& m : mishearings) {
        // `all` starts true, so without `any` a mishearing whose heard text normalizes to no word
        // would be kept for every text.
        bool any = false;
        bool all = true;
        for (const std::string& word : CleanupText::normalizedWords(m.heard)) {
            if (word.empty()) continue;
            any = true;
            all = all && words.contains(word);
        }
        if (any && all) kept.push_back(m);
    }
    return kept;
}

} // namespace quillotte
