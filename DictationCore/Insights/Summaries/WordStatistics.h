#pragma once

#include "DictationCore/Insights/Summaries/WordCount.h"
#include "DictationCore/Personalization/CorrectionSpan.h"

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
std::optional<WordCount> mostCorrectedWord(std::span<const CorrectionSpan> corrections,
                                           const std::unordered_set<std::string>& stopWords);

} // namespace quillotte::Statistics
