/*
 * Keeps the signposter in a function-local static, which C++ initialises once even under
 * concurrent calls.
 */
#include "DictationSpeech/Capture/SpeechLog.h"

#include <string>

namespace quillotte::SpeechLog {

const platform::Signposter& signposter() {
    static const platform::Signposter latency{std::string(subsystem), std::string(category)};
    return latency;
}

} // namespace quillotte::SpeechLog
