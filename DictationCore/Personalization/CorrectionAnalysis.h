#pragma once

#include "DictationCore/Personalization/CorrectionSpan.h"
#include "DictationCore/Personalization/WordAlignment.h"

#include <cstdint>
#include <vector>

namespace quillotte {

// The classified difference between an inserted text and the text the user
// left in the field.
struct CorrectionAnalysis {
    // In text order.
    std::vector<CorrectionSpan> spans;
    WordAlignment::Counts counts;
    // The number of words of the final text.
    std::int64_t referenceWordCount = 0;

    // Edits per final word; 0 without final words.
    double wordErrorRate() const;
    bool hasChanges() const;
    std::vector<CorrectionSpan> learnableSpans() const;

    friend bool operator==(const CorrectionAnalysis&, const CorrectionAnalysis&) = default;
};

} // namespace quillotte
