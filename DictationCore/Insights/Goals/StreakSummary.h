#pragma once

#include "DictationCore/Insights/Days/DayKey.h"
#include "DictationCore/Insights/Goals/DailyGoal.h"
#include "DictationCore/Insights/Goals/DayTotals.h"

#include <cstdint>
#include <optional>
#include <set>

namespace quillotte {

// The streak against the daily goal, with banked rest days: today never
// breaks it, and every seven goal-met days earn one rest day (at most one
// banked) that bridges one missed day. Computed afresh; nothing is stored.
struct StreakSummary {
    std::int64_t current = 0;          // goal-met days of the current streak; rest days do not count
    std::int64_t longest = 0;          // the largest `current` reached anywhere
    DailyGoal goal = DailyGoal::dictations(1);
    DayKey today;
    DayTotals todayTotals;
    std::set<DayKey> streakDays;       // goal-met days of the current streak
    std::set<DayKey> restDays;         // days of the current streak a rest day bridged
    std::int64_t restDaysAvailable = 0; // 0 or 1
    std::int64_t daysUntilRestDay = 7;
    std::optional<DayKey> lastRestDay;
    std::optional<DayKey> longestStreakEnd; // where the longest streak first reached its length

    // A user without history.
    static StreakSummary empty(const DayKey& today);

    // Whether the streak is lost unless the user dictates today: a running
    // streak, today unmet and not a rest day, the summary still of today's
    // date in `zone`, and the hour of `now` at least `fromHour`.
    bool isAtRisk(Date now, const TimeZone& zone, const Calendar& calendar, std::int64_t fromHour = 18) const;
    bool isTodayRestDay() const { return restDays.contains(today); }
    bool isGoalMetToday() const { return goal.isMet(todayTotals); }
    std::int64_t todayProgress() const { return goal.progress(todayTotals); }
    double todayFraction() const { return goal.fraction(todayTotals); }
    std::int64_t remainingToGoal() const { return goal.remaining(todayTotals); }
    bool hasStreak() const { return current > 0; }
    std::set<DayKey> coveredDays() const;

    friend bool operator==(const StreakSummary&, const StreakSummary&) = default;
};

} // namespace quillotte
