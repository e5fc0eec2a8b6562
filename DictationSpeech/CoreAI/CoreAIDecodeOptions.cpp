/*
 * Provides shared default options, the temperatures to try and the verdict on one attempt.
 */
#include "DictationSpeech/CoreAI/CoreAIDecodeOptions.h"

namespace quillotte {

const CoreAIFallbackOptions& CoreAIFallbackOptions::standard() {
    static const CoreAIFallbackOptions options{};
    return options;
}

const CoreAIDecodeOptions& CoreAIDecodeOptions::standard() {
    static const CoreAIDecodeOptions options{};
    return options;
}

std::vector<float> CoreAIFallbackOptions::temperatureLadder() const {
    std::vector<float> ladder;
    // Multiplying instead of adding up keeps rounding errors from growing; the defaults give six
    // values, 0.0, 0.2 and so on to 1.0.
    for (int i = 0; i <= temperatureFallbackCount; ++i) ladder.push_back(temperature + float(i) * temperatureIncrementOnFallback);
    return ladder;
}

// Order matters: with the defaults, a noSpeechProb of 0.7 and a compression ratio of 3.0 give
// noSpeech, not a retry, unless the first token was too low.
CoreAIVerdict CoreAIFallbackOptions::judge(const CoreAIAttempt& a) const {
    if (a.firstTokenLogProbTooLow) return {CoreAIDecision::retry, CoreAIRetryReason::firstTokenLogProb};
    if (noSpeechThreshold && a.noSpeechProb > *noSpeechThreshold) return {CoreAIDecision::noSpeech, CoreAIRetryReason::noSpeech};
    if (a.stoppedByLoop) return {CoreAIDecision::retry, CoreAIRetryReason::repetitionLoop};
    if (compressionRatioThreshold && a.compressionRatio > *compressionRatioThreshold)
        return {CoreAIDecision::retry, CoreAIRetryReason::compressionRatio};
    if (logProbThreshold && a.avgLogProb < *logProbThreshold) return {CoreAIDecision::retry, CoreAIRetryReason::averageLogProb};
    // The reason is only a filler here, since the verdict has to carry one.
    return {CoreAIDecision::accept, CoreAIRetryReason::averageLogProb};
}

} // namespace quillotte
