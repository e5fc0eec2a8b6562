#pragma once

#include "DictationCore/Insights/Summaries/SessionSummary.h"

#include <cstdint>
#include <span>

namespace quillotte {

// One calendar week's words, dictations and active days.
struct WeekTotals {
    DayKey weekStart;
    std::int64_t words = 0;
    std::int64_t dictations = 0;
    std::int64_t activeDays = 0;

    // The seven days from `weekStart` on. A dictation of zero words still
    // counts and makes its day active.
    static WeekTotals make(const DayKey& weekStart, const Calendar& calendar, std::span<const SessionSummary> summaries);
    bool isEmpty() const { return dictations == 0; }

    friend bool operator==(const WeekTotals&, const WeekTotals&) = default;
};

// This week (Monday on or before today) against the seven days before it.
struct WeeklyComparison {
    WeekTotals thisWeek;
    WeekTotals lastWeek;

    static WeeklyComparison make(std::span<const SessionSummary> summaries, const DayKey& today, const Calendar& calendar);
    std::int64_t wordsChange() const { return thisWeek.words - lastWeek.words; }
    bool lastWeekIsEmpty() const { return lastWeek.dictations == 0; }

    friend bool operator==(const WeeklyComparison&, const WeeklyComparison&) = default;
};

// This month up to and including today against the whole previous month.
struct MonthlyComparison {
    std::int64_t thisMonthWords = 0;
    std::int64_t lastMonthWords = 0;

    static MonthlyComparison make(std::span<const SessionSummary> summaries, const DayKey& today);
    // "Nothing yet this month", "First month", "Same as last month",
    // "+12 % this month" or "−12 % this month" (with U+2212).
    std::string headline() const;
    bool isUp() const;

    friend bool operator==(const MonthlyComparison&, const MonthlyComparison&) = default;
};

// The start of last week: seven days back from this week's start.
DayKey weekBefore(const DayKey& weekStart, const Calendar& calendar);

} // namespace quillotte
