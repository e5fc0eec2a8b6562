/*
 * Compares two availabilities by case first, then by the payload where the case carries one.
 */
#include "DictationCore/Speech/SpeechEngineAvailability.h"

namespace quillotte {

bool operator==(const SpeechEngineAvailability& a, const SpeechEngineAvailability& b) {
    // Past this check both hold the same case, so getIf on b below cannot give null.
    if (a.value.index() != b.value.index()) return false;
    if (const auto* ma = a.getIf<SpeechEngineAvailability::ModelNotDownloaded>())
        return ma->sizeBytes == b.getIf<SpeechEngineAvailability::ModelNotDownloaded>()->sizeBytes;
    if (const auto* ua = a.getIf<SpeechEngineAvailability::Unavailable>())
        return ua->reason == b.getIf<SpeechEngineAvailability::Unavailable>()->reason;
    return true;
}

} // namespace quillotte
