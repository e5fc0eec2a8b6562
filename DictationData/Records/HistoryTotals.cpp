/*
 * Sums the daily roll-ups in one pass, into totals for the whole history and an entry per day.
 */
#include "DictationData/Records/HistoryTotals.h"

namespace quillotte {

HistoryTotals HistoryTotals::fromRollups(const std::vector<DailyRollupRecord>& rollups) {
    HistoryTotals totals;
    for (const DailyRollupRecord& rollup : rollups) {
        totals.dictations += rollup.dictationCount;
        totals.words += rollup.insertedWordCount;
        totals.speechDurationMilliseconds += rollup.speechDurationMilliseconds;
        auto day = DayKey::parse(rollup.dayKey);
        if (!day) continue;
        // Creates the entry when the day is new, so roll-ups sharing a day add up.
        DayTotals& t = totals.byDay[*day];
        t.dictations += rollup.dictationCount;
        t.words += rollup.insertedWordCount;
    }
    return totals;
}

} // namespace quillotte
