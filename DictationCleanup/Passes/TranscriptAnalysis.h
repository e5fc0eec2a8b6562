#pragma once

#include "DictationCleanup/Passes/RestartSpan.h"

#include <cstddef>
#include <set>
#include <string>
#include <vector>

namespace quillotte {

// What the model-free analysis found in a transcript: fillers, restarts,
// scratched words and spoken numbers. The model clean-up's checks read it to
// know how many words may rightly disappear.
struct TranscriptAnalysis {
    std::size_t wordCount = 0;
    // Ascending; both positions of a two-word filler.
    std::vector<std::size_t> fillerIndices;
    std::vector<RestartSpan> restarts;
    // Comparison forms of the abandoned words, empty forms left out.
    std::set<std::string> abandonedKeys;
    // Comparison forms of the words a spoken scratch removed.
    std::set<std::string> scratchedKeys;
    std::size_t prePassRemovedWordCount = 0;
    // Words the spoken-number runs lose when written as one number each.
    std::size_t spokenNumberSurplus = 0;

    friend bool operator==(const TranscriptAnalysis&, const TranscriptAnalysis&) = default;
};

} // namespace quillotte
