/*
 * Fills the decoding loop's special token ids from a vocabulary and gathers the ids that sampling
 * must leave out.
 */
#include "DictationSpeech/CoreAI/CoreAIWhisperTokens.h"

namespace quillotte {

CoreAIWhisperTokens::CoreAIWhisperTokens(const CoreAIVocabulary& vocabulary) {
    const auto resolve = [&](const char* text, std::int32_t fallback) {
        auto it = vocabulary.ids.find(text);
        return it == vocabulary.ids.end() ? fallback : it->second;
    };
    startOfTranscript = resolve("<|startoftranscript|>", 50258);
    language = resolve("<|en|>", 50259);
    transcribe = resolve("<|transcribe|>", 50360);
    noTimestamps = resolve("<|notimestamps|>", 50364);
    startOfPrev = resolve("<|startofprev|>", 50362);
    startOfLM = resolve("<|startoflm|>", 50361);
    noSpeech = resolve("<|nospeech|>", 50363);
    endOfText = resolve("<|endoftext|>", 50257);
    timeBegin = resolve("<|0.00|>", 50365);
    // Has to follow the endOfText lookup: with 50257 resolved, ids 0 to 50256 count as text.
    specialBegin = endOfText;
}

std::set<std::int32_t> CoreAIWhisperTokens::suppressed() const {
    // endOfText stays out, since choosing it is how an attempt ends. With the fallback ids
    // endOfText + 1 is 50258, the same as startOfTranscript, and the set merges the two.
    return {startOfTranscript, noTimestamps, startOfPrev, startOfLM, noSpeech, language, transcribe, endOfText + 1};
}

} // namespace quillotte
