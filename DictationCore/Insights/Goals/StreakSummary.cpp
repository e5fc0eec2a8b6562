/*
 * Builds the blank summary that the streak walk starts from and answers questions about a finished
 * one.
 */
#include "DictationCore/Insights/Goals/StreakSummary.h"

namespace quillotte {

StreakSummary StreakSummary::empty(const DayKey& today) {
    StreakSummary s;
    s.today = today;
    return s;
}

bool StreakSummary::isAtRisk(Date now, const TimeZone& zone, const Calendar& calendar, std::int64_t fromHour) const {
    if (current < 1) return false;
    if (isGoalMetToday()) return false;
    if (restDays.contains(today)) return false;
    // Once the date in `zone` has moved on, the summary's today says nothing about the present
    // day.
    if (DayKey::make(now, zone, calendar) != today) return false;
    const auto fields = calendar.withTimeZone(zone).fields(now);
    // If the calendar yields no fields, the streak is reported as not at risk.
    return fields && fields->hour >= fromHour;
}

std::set<DayKey> StreakSummary::coveredDays() const {
    std::set<DayKey> days = streakDays;
    days.insert(restDays.begin(), restDays.end());
    return days;
}

} // namespace quillotte
