#pragma once

#include "DictationCore/Personalization/CorrectionAnalysis.h"
#include "DictationCore/Personalization/CorrectionKind.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillotte {

// Describes how the user changed an inserted text: the corrected stretches
// of the word alignment, each with a kind, and the word-level counts. Text
// before the first word and changes of whitespace alone are no change. The
// alignment's table grows with the product of the word counts, so callers
// bound the texts (the edit observer reads a bounded window). Pure; safe on
// any thread.
struct CorrectionClassifier {
    static CorrectionAnalysis analyze(std::string_view insertedText, std::string_view finalText,
                                      std::int64_t contextWords = 3);
    // The same analysis, under the name the statistics ask for it by.
    static CorrectionAnalysis classify(std::string_view insertedText, std::string_view finalText,
                                       std::int64_t contextWords = 3) {
        return analyze(insertedText, finalText, contextWords);
    }

    static CorrectionKind kindOfSpan(const std::vector<std::string>& before, const std::vector<std::string>& after);
};

} // namespace quillotte
