/*
 * Plans a reminder for today by ruling out each case that needs none, then building the reminder
 * moment in the user's zone.
 */
#include "DictationCore/Insights/Goals/StreakReminder.h"

namespace quillotte::StreakReminder {

std::optional<StreakReminderPlan> plan(const StreakSummary& summary, bool remindersOn, Date now, const TimeZone& zone,
                                       const Calendar& calendar, std::int64_t reminderHour) {
    if (!remindersOn) return std::nullopt;
    if (summary.current < 1) return std::nullopt;
    if (summary.goal.isMet(summary.todayTotals)) return std::nullopt;
    // `Streak::summary` puts an unmet today here when a banked rest day covers it, so the streak
    // is not at stake.
    if (summary.restDays.contains(summary.today)) return std::nullopt;
    const Calendar local = calendar.withTimeZone(zone);
    // Drops a summary left over from before midnight.
    if (DayKey::make(now, zone, calendar) != summary.today) return std::nullopt;
    const auto fields = local.fields(now);
    if (!fields) return std::nullopt;
    const auto fireAt = local.date(DateComponents{fields->year, fields->month, fields->day, reminderHour, 0, 0});
    // At exactly the reminder hour it is already too late.
    if (!fireAt || !(*fireAt > now)) return std::nullopt;
    return StreakReminderPlan{*fireAt, summary.current};
}

} // namespace quillotte::StreakReminder
