#pragma once

#include "DictationSpeech/CoreAI/CoreAIVocabulary.h"

#include <cstdint>
#include <set>

namespace quillotte {

// The special token ids the decoding loop needs, looked up in the
// vocabulary, with the ids of the published large-v3 vocabulary where a
// text is missing. The language is always English.
struct CoreAIWhisperTokens {
    std::int32_t startOfTranscript = 50258;
    std::int32_t language = 50259;
    std::int32_t transcribe = 50360;
    std::int32_t noTimestamps = 50364;
    std::int32_t startOfPrev = 50362;
    std::int32_t startOfLM = 50361;
    std::int32_t noSpeech = 50363;
    std::int32_t endOfText = 50257;
    std::int32_t timeBegin = 50365;
    std::int32_t specialBegin = 50257; // the resolved endOfText: ids from here on are not text

    CoreAIWhisperTokens() = default;
    explicit CoreAIWhisperTokens(const CoreAIVocabulary& vocabulary);

    // What the sampler must never pick.
    std::set<std::int32_t> suppressed() const;

    friend bool operator==(const CoreAIWhisperTokens&, const CoreAIWhisperTokens&) = default;
};

} // namespace quillotte
