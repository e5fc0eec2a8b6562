#pragma once

#include "DictationCore/Insights/Goals/StreakSummary.h"

#include <cstdint>
#include <optional>
#include <ostream>

namespace quillotte {

// When to nudge a user whose running streak is not yet kept today.
struct StreakReminderPlan {
    Date fireAt;             // today at the reminder hour, 0 minutes, 0 seconds, in the user's zone
    std::int64_t streak = 0; // the streak at stake

    friend bool operator==(const StreakReminderPlan&, const StreakReminderPlan&) = default;
    friend std::ostream& operator<<(std::ostream& os, const StreakReminderPlan& p) {
        return os << "at " << p.fireAt << " streak " << p.streak;
    }
};

// Plans today's streak reminder; schedules, posts and stores nothing. Turning
// a plan into a notification, and re-planning, is a caller's business.
namespace StreakReminder {

inline constexpr std::int64_t defaultHour = 20;

// A plan when reminders are on, the streak is running, today is neither met
// nor a rest day, `now` still falls on the summary's today in `zone`, and the
// reminder moment of today lies strictly ahead of `now`. Never moves the
// reminder to another day.
std::optional<StreakReminderPlan> plan(const StreakSummary& summary, bool remindersOn, Date now, const TimeZone& zone,
                                       const Calendar& calendar, std::int64_t reminderHour);

} // namespace StreakReminder

} // namespace quillotte
