/*
 * Creates the speech-kind engine, using new because its constructor is private; the shared base
 * does the work.
 */
#include "DictationSpeech/SystemTranscriber/SpeechTranscriberEngine.h"

namespace quillotte {

std::shared_ptr<SpeechTranscriberEngine> SpeechTranscriberEngine::make(Environment environment) {
    return std::shared_ptr<SpeechTranscriberEngine>(new SpeechTranscriberEngine(std::move(environment)));
}

} // namespace quillotte
