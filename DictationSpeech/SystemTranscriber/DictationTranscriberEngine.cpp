/*
 * Creates the dictation-kind engine, using new because its constructor is private; the shared base
 * does the work.
 */
#include "DictationSpeech/SystemTranscriber/DictationTranscriberEngine.h"

namespace quillotte {

std::shared_ptr<DictationTranscriberEngine> DictationTranscriberEngine::make(Environment environment) {
    return std::shared_ptr<DictationTranscriberEngine>(new DictationTranscriberEngine(std::move(environment)));
}

} // namespace quillotte
