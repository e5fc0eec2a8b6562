/*
 * Derives the error rate, the change test and the learnable subset from an analysis's stored spans
 * and counts.
 */
#include "DictationCore/Personalization/CorrectionAnalysis.h"

namespace quillotte {

double CorrectionAnalysis::wordErrorRate() const {
    if (referenceWordCount < 1) return 0;
    return static_cast<double>(counts.edits()) / static_cast<double>(referenceWordCount);
}

// Changed punctuation between unchanged words yields spans but no word edits.
bool CorrectionAnalysis::hasChanges() const { return counts.edits() > 0 || !spans.empty(); }

std::vector<CorrectionSpan> CorrectionAnalysis::learnableSpans() const {
    std::vector<CorrectionSpan> out;
    for (const auto& s : spans)
        if (s.isLearnable()) out.push_back(s);
    return out;
}

} // namespace quillotte
