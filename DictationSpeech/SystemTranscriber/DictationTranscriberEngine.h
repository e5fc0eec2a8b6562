#pragma once

#include "DictationSpeech/SystemTranscriber/AppleTranscriberEngine.h"

namespace quillotte {

// The dictation engine ("apple.dictation-transcriber"): the system
// recogniser set up from the whole configuration: preset, atypical-speech
// hint, contextual strings and the custom language model, whose names it
// records in the session descriptor.
class DictationTranscriberEngine final : public AppleTranscriberEngine {
public:
    static constexpr const char* engineIdentifier = "apple.dictation-transcriber";
    static std::shared_ptr<DictationTranscriberEngine> make(Environment environment);

private:
    explicit DictationTranscriberEngine(Environment environment)
        : AppleTranscriberEngine(std::move(environment), Kind::dictationTranscriber) {}
};

} // namespace quillotte
