#pragma once

#include "DictationData/Records/DailyRollupRecord.h"

#include "DictationCore/Insights/Days/DayKey.h"
#include "DictationCore/Insights/Goals/DayTotals.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace quillotte {

// The whole history's totals and its days, from the daily roll-ups: what the
// streaks, goals and milestones walk over, however old.
struct HistoryTotals {
    std::unordered_map<DayKey, DayTotals> byDay;
    std::int64_t dictations = 0;
    std::int64_t words = 0;
    std::int64_t speechDurationMilliseconds = 0;

    // A roll-up whose day key does not parse counts in the totals only.
    static HistoryTotals fromRollups(const std::vector<DailyRollupRecord>& rollups);

    friend bool operator==(const HistoryTotals&, const HistoryTotals&) = default;
};

} // namespace quillotte
