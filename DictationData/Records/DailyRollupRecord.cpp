/*
 * Compares two daily roll-ups, the three texts under canonical equivalence and the counts exactly.
 * The computation date takes part too, so the same day computed again later is unequal even when
 * all its counts agree.
 */
#include "DictationData/Records/DailyRollupRecord.h"

#include "DictationCore/Text/Normalization.h"

namespace quillotte {

bool operator==(const DailyRollupRecord& a, const DailyRollupRecord& b) {
    return canonicallyEqual(a.dayKey, b.dayKey) && canonicallyEqual(a.timeZoneIdentifier, b.timeZoneIdentifier) &&
           canonicallyEqual(a.deviceName, b.deviceName) && a.dictationCount == b.dictationCount &&
           a.insertedWordCount == b.insertedWordCount && a.speechDurationMilliseconds == b.speechDurationMilliseconds &&
           a.rawFallbackCount == b.rawFallbackCount && a.correctedCount == b.correctedCount &&
           a.wordsCorrectedCount == b.wordsCorrectedCount && a.dictionaryFixCount == b.dictionaryFixCount &&
           a.computedAt == b.computedAt;
}

} // namespace quillotte
