#pragma once

#include "DictationCore/Text/Normalization.h"

#include <cstdint>
#include <string>

namespace quillotte {

// The two texts a model is given for one transcript, fitted to its budget.
struct CleanupPrompt {
    // The standing orders; depend only on the context, never on the transcript.
    std::string instructions;
    // The examples, the reference blocks and the request, ending with the transcript.
    std::string prompt;
    std::int64_t exampleCount = 0;
    bool includesSpeakerProfile = false;
    // Instructions plus prompt, without the tokens kept free for the answer.
    std::int64_t measuredTokens = 0;

    friend bool operator==(const CleanupPrompt& a, const CleanupPrompt& b) {
        return canonicallyEqual(a.instructions, b.instructions) && canonicallyEqual(a.prompt, b.prompt) &&
               a.exampleCount == b.exampleCount && a.includesSpeakerProfile == b.includesSpeakerProfile &&
               a.measuredTokens == b.measuredTokens;
    }
};

} // namespace quillotte
