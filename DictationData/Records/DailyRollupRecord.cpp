#include "DictationData/Records/DailyRollupRecord.h"
#include "DictationData/Records/HistoryTotals.h"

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

HistoryTotals HistoryTotals::fromRollups(const std::vector<DailyRollupRecord>& rollups) {
    HistoryTotals totals;
    for (const DailyRollupRecord& rollup : rollups) {
        totals.dictations += rollup.dictationCount;
        totals.words += rollup.insertedWordCount;
        totals.speechDurationMilliseconds += rollup.speechDurationMilliseconds;
        auto day = DayKey::parse(rollup.dayKey);
        if (!day) continue;
        DayTotals& t = totals.byDay[*day];
        t.dictations += rollup.dictationCount;
        t.words += rollup.insertedWordCount;
    }
    return totals;
}

} // namespace quillotte
