#pragma once

#include "DictationSpeech/CoreAI/CoreAIAttempt.h"

#include "DictationCore/Support/Enumeration.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace quillotte {

enum class CoreAIDecision { accept, retry, noSpeech };
enum class CoreAIRetryReason { firstTokenLogProb, noSpeech, repetitionLoop, compressionRatio, averageLogProb };

// The verdict on one attempt; the reason matters only with retry.
struct CoreAIVerdict {
    CoreAIDecision decision = CoreAIDecision::accept;
    CoreAIRetryReason reason = CoreAIRetryReason::averageLogProb;

    friend bool operator==(const CoreAIVerdict&, const CoreAIVerdict&) = default;
};

// Thresholds and temperatures of the fallback; an absent threshold is off.
struct CoreAIFallbackOptions {
    float temperature = 0.0f;
    float temperatureIncrementOnFallback = 0.2f;
    int temperatureFallbackCount = 5;
    int topK = 5;
    std::optional<float> compressionRatioThreshold = 2.4f;
    std::optional<float> logProbThreshold = -1.0f;
    std::optional<float> firstTokenLogProbThreshold = -1.5f;
    std::optional<float> noSpeechThreshold = 0.6f;

    static const CoreAIFallbackOptions& standard();

    // temperature + i x increment for i = 0 ... temperatureFallbackCount.
    std::vector<float> temperatureLadder() const;
    // The first rule that applies: a low first token, no speech, a loop, a
    // high compression ratio, a low average; otherwise accept. Strict
    // comparisons; NaN never triggers a rule.
    CoreAIVerdict judge(const CoreAIAttempt& attempt) const;

    friend bool operator==(const CoreAIFallbackOptions&, const CoreAIFallbackOptions&) = default;
};

// What steers one transcription.
struct CoreAIDecodeOptions {
    double windowSeconds = 30.0;
    int maxNewTokens = 150;
    int contextLength = 448;
    int maxPromptTokens = 0;
    int maxPromptTerms = 20;
    int maxInitialPromptTokens = 64;
    double maxPromptedSeconds = 90.0;
    CoreAIFallbackOptions fallback;
    bool useFallbackLadder = true;
    bool cutRepeatedTail = false;
    std::uint64_t seed = 0x5EED;

    static const CoreAIDecodeOptions& standard();

    friend bool operator==(const CoreAIDecodeOptions&, const CoreAIDecodeOptions&) = default;
};

} // namespace quillotte

template <>
struct quillotte::EnumTable<quillotte::CoreAIDecision> {
    using E = quillotte::CoreAIDecision;
    static constexpr std::array entries{
        EnumEntry{E::accept, "accept"},
        EnumEntry{E::retry, "retry"},
        EnumEntry{E::noSpeech, "noSpeech"},
    };
};

template <>
struct quillotte::EnumTable<quillotte::CoreAIRetryReason> {
    using E = quillotte::CoreAIRetryReason;
    static constexpr std::array entries{
        EnumEntry{E::firstTokenLogProb, "firstTokenLogProb"},
        EnumEntry{E::noSpeech, "noSpeech"},
        EnumEntry{E::repetitionLoop, "repetitionLoop"},
        EnumEntry{E::compressionRatio, "compressionRatio"},
        EnumEntry{E::averageLogProb, "averageLogProb"},
    };
};
