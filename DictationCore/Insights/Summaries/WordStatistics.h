#pragma once

#include "DictationCore/Insights/Summaries/WordCount.h"

#include <concepts>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace quillotte::Statistics {

// Every word of the texts, lower-cased, that has at least two characters and
// is not a stop word, with its count: most frequent first, equal counts in
// text order (Unicode scalars of the NFC form). Canonically equivalent
// spellings count as one word.
std::vector<WordCount> wordCounts(std::span<const std::string> texts, const std::unordered_set<std::string>& stopWords);

// The first of wordCounts, or none.
std::optional<WordCount> mostFrequentWord(std::span<const std::string> texts,
                                          const std::unordered_set<std::string>& stopWords);

// The same over what had been inserted where the user corrected (the
// `before` of each correction span); what the user left is never counted.
template <class Spans>
    requires requires(const typename Spans::value_type& span) {
        { span.before } -> std::convertible_to<std::string_view>;
    }
std::optional<WordCount> mostCorrectedWord(const Spans& spans, const std::unordered_set<std::string>& stopWords) {
    std::vector<std::string> texts;
    for (const auto& span : spans) texts.emplace_back(span.before);
    return mostFrequentWord(texts, stopWords);
}

} // namespace quillotte::Statistics
