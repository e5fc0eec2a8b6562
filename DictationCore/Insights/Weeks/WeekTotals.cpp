/*
 * Sums dictation summaries into weeks and months and compares them. WeekTotals::make lists the
 * week's day keys and adds up the summaries that fall on them; WeeklyComparison calls it twice,
 * for the week of today and for the one weekBefore finds. MonthlyComparison needs no calendar, as
 * it compares year, month and day directly, and its headline and isUp read the same percent
 * change.
 */
#include "DictationCore/Insights/Weeks/WeekTotals.h"

#include "DictationCore/Insights/Summaries/Statistics.h"

#include <algorithm>
#include <fmt/format.h>
#include <string>

namespace quillotte {

WeekTotals WeekTotals::make(const DayKey& weekStart, const Calendar& calendar,
                            std::span<const SessionSummary> summaries) {
    // Seven keys; fewer when the calendar cannot move a day on.
    std::array<DayKey, 7> week{};
    std::size_t count = 0;
    week[count++] = weekStart;
    for (int i = 1; i < 7; ++i) {
        const DayKey next = week[count - 1].next(calendar);
        // A key already in the array is not stored twice. When next gives back the same day, count
        // stays where it is and the later passes try again from that day.
        if (std::find(week.begin(), week.begin() + static_cast<std::ptrdiff_t>(count), next) ==
            week.begin() + static_cast<std::ptrdiff_t>(count))
            week[count++] = next;
    }
    const auto first = week.begin();
    const auto last = week.begin() + static_cast<std::ptrdiff_t>(count);

    const DayKey earliest = *std::min_element(first, last);
    const DayKey latest = *std::max_element(first, last);

    WeekTotals totals{weekStart, 0, 0, 0};
    std::array<bool, 7> active{};
    for (const auto& s : summaries) {
        // A cheap test against the ends of the week, ahead of the search that finds the day's
        // slot.
        if (s.dayKey < earliest || s.dayKey > latest) continue;
        const auto at = std::find(first, last, s.dayKey);
        if (at == last) continue;
        totals.words += s.insertedWordCount;
        totals.dictations += 1;
        // Setting a flag per slot makes several dictations on one day count as one active day.
        active[static_cast<std::size_t>(at - first)] = true;
    }
    totals.activeDays = std::count(active.begin(), active.end(), true);
    return totals;
}

DayKey weekBefore(const DayKey& weekStart, const Calendar& calendar) {
    DayKey day = weekStart;
    for (int i = 0; i < 7; ++i) day = day.previous(calendar);
    return day;
}

WeeklyComparison WeeklyComparison::make(std::span<const SessionSummary> summaries, const DayKey& today,
                                        const Calendar& calendar) {
    const DayKey thisStart = DayKey::weekStart(calendar, mondayFirstWeekday, today);
    return WeeklyComparison{WeekTotals::make(thisStart, calendar, summaries),
                            WeekTotals::make(weekBefore(thisStart, calendar), calendar, summaries)};
}

MonthlyComparison MonthlyComparison::make(std::span<const SessionSummary> summaries, const DayKey& today) {
    // January looks back to December of the year before: for January 2026 these are 2025 and 12.
    const std::int64_t lastYear = today.month == 1 ? today.year - 1 : today.year;
    const std::int64_t lastMonth = today.month == 1 ? 12 : today.month - 1;
    MonthlyComparison result;
    for (const auto& s : summaries) {
        const DayKey& d = s.dayKey;
        // A summary dated later this month than today matches neither branch and adds nothing.
        if (d.year == today.year && d.month == today.month && d.day <= today.day)
            result.thisMonthWords += s.insertedWordCount;
        else if (d.year == lastYear && d.month == lastMonth)
            result.lastMonthWords += s.insertedWordCount;
    }
    return result;
}

std::string MonthlyComparison::headline() const {
    // Without words last month there is no base for a percentage, so the text depends on this
    // month alone.
    if (lastMonthWords < 1) return thisMonthWords < 1 ? "Nothing yet this month" : "First month";
    const std::int64_t change = Statistics::percentChange(thisMonthWords, lastMonthWords).value_or(0);
    if (change == 0) return "Same as last month";
    if (change > 0) return fmt::format("+{} % this month", change);
    // U+2212 MINUS SIGN.
    return fmt::format("\u2212{} % this month", -change);
}

bool MonthlyComparison::isUp() const {
    // Agrees with headline, which shows no percentage in this case either.
    if (lastMonthWords < 1) return false;
    return Statistics::percentChange(thisMonthWords, lastMonthWords).value_or(0) > 0;
}

} // namespace quillotte
