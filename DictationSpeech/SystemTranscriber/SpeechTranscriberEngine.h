#pragma once

#include "DictationSpeech/SystemTranscriber/AppleTranscriberEngine.h"

namespace quillotte {

// The default speech engine ("apple.speech-transcriber"): the system
// recogniser with volatile results and audio ranges, taking no hints:
// contextual strings, the atypical-speech hint and a custom language model
// are logged as ignored.
class SpeechTranscriberEngine final : public AppleTranscriberEngine {
public:
    static constexpr const char* engineIdentifier = "apple.speech-transcriber";
    static std::shared_ptr<SpeechTranscriberEngine> make(Environment environment);

private:
    explicit SpeechTranscriberEngine(Environment environment) : AppleTranscriberEngine(std::move(environment), Kind::speechTranscriber) {}
};

} // namespace quillotte
