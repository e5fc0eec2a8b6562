/*
 * Adds up the two fix counters over a list of summaries; an empty list gives zeros and order plays
 * no part.
 */
#include "DictationCore/Insights/Summaries/FixesMade.h"

#include "DictationCore/Insights/Summaries/SessionSummary.h"

namespace quillotte {

FixesMade FixesMade::total(const std::vector<SessionSummary>& summaries) {
    FixesMade total;
    for (const auto& s : summaries) {
        total.wordsCorrected += s.wordsCorrected;
        total.dictionaryFixes += s.dictionaryFixes;
    }
    return total;
}

} // namespace quillotte
