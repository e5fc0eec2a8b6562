#pragma once

#include "DictationCore/Insights/Goals/StreakSummary.h"
#include "DictationCore/Insights/Summaries/SessionSummary.h"

#include <span>
#include <unordered_map>

namespace quillotte {

namespace Streak {

// Goal-met days needed to bank a rest day.
inline constexpr std::int64_t daysPerRestDay = 7;

// Per day with at least one summary: its dictations and inserted words.
std::unordered_map<DayKey, DayTotals> dayTotals(std::span<const SessionSummary> summaries);

// Walks every calendar day from the earliest day on or before today up to
// today. Days after today are ignored.
StreakSummary summary(const std::unordered_map<DayKey, DayTotals>& totals, const DailyGoal& goal, const DayKey& today,
                      const Calendar& calendar);

} // namespace Streak

} // namespace quillotte
