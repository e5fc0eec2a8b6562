#include "DictationSpeech/Capture/SpeechLog.h"

namespace quillotte::SpeechLog {

const platform::Signposter& signposter() {
    static const platform::Signposter latency("Latency");
    return latency;
}

} // namespace quillotte::SpeechLog
