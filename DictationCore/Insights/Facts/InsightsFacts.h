#pragma once

#include "DictationCore/Insights/Facts/WeekStripDay.h"
#include "DictationCore/Insights/Goals/StreakSummary.h"
#include "DictationCore/Insights/Records/Milestone.h"
#include "DictationCore/Insights/Records/PersonalBests.h"
#include "DictationCore/Insights/Summaries/SessionSummary.h"
#include "DictationCore/Insights/Summaries/WordCount.h"
#include "DictationCore/Insights/Weeks/WeekTotals.h"
#include "DictationCore/Personalization/CorrectionSpan.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace quillotte {

// Every fact the insights views show, from one pass over the whole history:
// the streak, the records, this week against last, the week strip, the
// milestones and the most corrected words. Recomputed whenever history changes.
struct InsightsFacts {
    StreakSummary streak;
    PersonalBests bests;
    WeeklyComparison week;
    std::vector<WeekStripDay> weekStrip;
    std::vector<Milestone> reachedMilestones;
    std::optional<Milestone> nextStreakMilestone;
    std::optional<Milestone> nextWordMilestone;
    std::int64_t totalWords = 0;
    std::int64_t totalDictations = 0;
    std::vector<WordCount> mostCorrectedWords;

    // `corrections` are the spans of the user's recorded edits.
    static InsightsFacts make(std::span<const SessionSummary> summaries, std::span<const CorrectionSpan> corrections,
                              const DailyGoal& goal, const DayKey& today, const Calendar& calendar);

    static InsightsFacts empty(const DayKey& today);

    // Today is the only day of the streak and no streak ever lasted two days.
    bool isFirstDay() const;

    // The most frequent words of what had been inserted where the user
    // corrected (each span's `before`, whatever its kind), lower-cased, of at
    // least two characters and not stop words; by count, then text order.
    static std::vector<WordCount> topCorrectedWords(std::span<const CorrectionSpan> corrections, std::int64_t limit,
                                                    const std::unordered_set<std::string>& stopWords);

    friend bool operator==(const InsightsFacts&, const InsightsFacts&) = default;
};

} // namespace quillotte
