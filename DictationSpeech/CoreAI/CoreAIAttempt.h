#pragma once

#include <cstdint>
#include <vector>

namespace quillotte {

// One window decoded at one temperature.
struct CoreAIAttempt {
    std::vector<std::int32_t> tokens; // sampled, end of text not among them
    std::vector<float> logProbs;      // of every choice, end of text included
    float avgLogProb = 0;
    float compressionRatio = 0; // of the text tokens
    float noSpeechProb = 0;     // at the first choice
    bool firstTokenLogProbTooLow = false;
    bool stoppedByLoop = false;
    float temperature = 0;

    friend bool operator==(const CoreAIAttempt&, const CoreAIAttempt&) = default;
};

} // namespace quillotte
