/*
 * Tallies words over a set of texts and ranks them. One function does the tokenizing, folding,
 * filtering and sorting; the other two narrow its result to the first entry, one of them after
 * collecting its texts from correction spans. No state is kept between calls.
 */
#include "DictationCore/Insights/Summaries/WordStatistics.h"

#include "DictationCore/Text/Folding.h"
#include "DictationCore/Text/Graphemes.h"
#include "DictationCore/Text/Normalization.h"
#include "DictationCore/Text/Words/WordTokenizer.h"

#include <algorithm>
#include <unordered_map>

namespace quillotte::Statistics {

std::vector<WordCount> wordCounts(std::span<const std::string> texts, const std::unordered_set<std::string>& stopWords) {
    std::unordered_map<std::string, std::int64_t> counts;
    for (const auto& text : texts) {
        for (const auto& word : WordTokenizer::words(text)) {
            std::string lower = nfc(lowercased(word));
            // Length is measured in characters, so a lone "é" is dropped although it takes two
            // bytes. Stop words are matched against the folded form, so they must be lower-case
            // NFC themselves.
            if (characterCount(lower) < 2 || stopWords.contains(lower)) continue;
            counts[std::move(lower)] += 1;
        }
    }
    std::vector<WordCount> sorted;
    sorted.reserve(counts.size());
    for (auto& [word, count] : counts) sorted.push_back(WordCount{word, count});
    // The words are NFC already, so their byte order is the scalar order.
    std::sort(sorted.begin(), sorted.end(), [](const WordCount& a, const WordCount& b) {
        // The hash map has no defined order, so the tie-break on the word is what makes the
        // ranking, and with it the front entry, repeatable.
        return a.count != b.count ? a.count > b.count : a.word < b.word;
    });
    return sorted;
}

std::optional<WordCount> mostFrequentWord(std::span<const std::string> texts,
                                          const std::unordered_set<std::string>& stopWords) {
    auto counts = wordCounts(texts, stopWords);
    if (counts.empty()) return std::nullopt;
    return counts.front();
}

std::optional<WordCount> mostCorrectedWord(std::span<const CorrectionSpan> corrections,
                                           const std::unordered_set<std::string>& stopWords) {
    std::vector<std::string> inserted;
    inserted.reserve(corrections.size());
    for (const auto& span : corrections) inserted.push_back(span.before);
    return mostFrequentWord(inserted, stopWords);
}

} // namespace quillotte::Statistics
