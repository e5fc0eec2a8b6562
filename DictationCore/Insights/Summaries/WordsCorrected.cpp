#include "DictationCore/Insights/Summaries/WordsCorrected.h"

#include "DictationCore/Personalization/CorrectionClassifier.h"
#include "DictationCore/Personalization/PersonalizationKey.h"

#include <string>
#include <unordered_set>

namespace quillotte::Statistics {

namespace {

// Folded, letters, digits and spaces only, single spaces: the same text of a
// replacement and of a span whatever their case, accents and punctuation.
std::string replacementKey(std::string_view before, std::string_view after) {
    return personalizationKey(before) + '\x1f' + personalizationKey(after);
}

} // namespace

std::int64_t wordsCorrected(std::string_view insertedText, std::string_view finalText,
                            std::span<const AppliedReplacement> appliedReplacements) {
    const auto analysis = CorrectionClassifier::classify(insertedText, finalText, 3);
    if (appliedReplacements.empty())
        return analysis.counts.substitutions + analysis.counts.deletions + analysis.counts.insertions;

    std::unordered_set<std::string> dictionary;
    for (const auto& applied : appliedReplacements) dictionary.insert(replacementKey(applied.matched, applied.replacement));
    std::int64_t corrected = 0;
    for (const auto& span : analysis.spans) {
        if (dictionary.contains(replacementKey(span.before, span.after))) continue;
        corrected += std::max(span.beforeWordRange.size(), span.afterWordRange.size());
    }
    return corrected;
}

} // namespace quillotte::Statistics
