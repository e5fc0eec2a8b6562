#include "DictationCore/Insights/Goals/Streak.h"

#include <algorithm>
#include <vector>

namespace quillotte {
namespace Streak {

std::unordered_map<DayKey, DayTotals> dayTotals(std::span<const SessionSummary> summaries) {
    std::unordered_map<DayKey, DayTotals> totals;
    for (const auto& s : summaries) {
        auto& day = totals[s.dayKey];
        day.dictations += 1;
        day.words += s.insertedWordCount;
    }
    return totals;
}

StreakSummary summary(const std::unordered_map<DayKey, DayTotals>& totals, const DailyGoal& goal, const DayKey& today,
                      const Calendar& calendar) {
    StreakSummary result = StreakSummary::empty(today);
    result.goal = goal;
    if (const auto found = totals.find(today); found != totals.end()) result.todayTotals = found->second;

    std::vector<DayKey> keys;
    keys.reserve(totals.size());
    for (const auto& [day, dayTotals] : totals)
        if (day <= today) keys.push_back(day);
    if (keys.empty()) return result;
    std::sort(keys.begin(), keys.end());

    std::int64_t earned = 0;
    auto nextKey = keys.begin();
    DayKey day = keys.front();
    while (true) {
        while (nextKey != keys.end() && *nextKey <= day) ++nextKey;
        const auto found = totals.find(day);
        const DayTotals dayTotals = found == totals.end() ? DayTotals{} : found->second;
        const bool isToday = day == today;
        if (goal.isMet(dayTotals)) {
            result.current += 1;
            earned += 1;
            result.streakDays.insert(day);
            if (result.current > result.longest) {
                result.longest = result.current;
                result.longestStreakEnd = day;
            }
        } else if (isToday) {
            // Today is still open.
        } else if (earned >= daysPerRestDay) {
            result.restDays.insert(day);
            earned = 0;
        } else {
            result.current = 0;
            earned = 0;
            result.streakDays.clear();
            result.restDays.clear();
        }
        if (isToday) break;

        DayKey following = day.next(calendar);
        // A calendar that cannot move the date would loop for ever.
        if (following <= day) break;
        // Nor may it step over today (a today the calendar has no such day for).
        if (following > today) break;
        // A broken streak stays broken over days without totals, so the walk
        // may jump to the next day that has some (never past today).
        if (result.current == 0 && earned == 0 && following < today) {
            const DayKey jump = nextKey == keys.end() ? today : *nextKey;
            if (jump > following) following = jump;
        }
        day = following;
    }

    if (!result.isGoalMetToday() && result.current >= 1 && earned >= daysPerRestDay) {
        result.restDays.insert(today);
        earned = 0;
    }
    result.restDaysAvailable = earned >= daysPerRestDay ? 1 : 0;
    result.daysUntilRestDay = std::max<std::int64_t>(daysPerRestDay - earned, 0);
    if (!result.restDays.empty()) result.lastRestDay = *result.restDays.rbegin();
    return result;
}

} // namespace Streak
} // namespace quillotte
