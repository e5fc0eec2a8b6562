#pragma once

#include "DictationCore/Insights/Facts/WeekStripDay.h"
#include "DictationCore/Insights/Goals/StreakSummary.h"
#include "DictationCore/Insights/Records/Milestone.h"
#include "DictationCore/Insights/Records/PersonalBests.h"
#include "DictationCore/Insights/Summaries/SessionSummary.h"
#include "DictationCore/Insights/Summaries/WordCount.h"
#include "DictationCore/Insights/Weeks/WeekTotals.h"

#include <concepts>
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

    // `correctedTexts` are the inserted texts of the user's corrections (the
    // `before` of each correction span).
    static InsightsFacts make(std::span<const SessionSummary> summaries, std::span<const std::string> correctedTexts,
                              const DailyGoal& goal, const DayKey& today, const Calendar& calendar);

    // The same over correction spans, read for their `before` text.
    template <class Spans>
        requires requires(const typename Spans::value_type& span) {
            { span.before } -> std::convertible_to<std::string_view>;
        }
    static InsightsFacts make(std::span<const SessionSummary> summaries, const Spans& spans, const DailyGoal& goal,
                              const DayKey& today, const Calendar& calendar) {
        std::vector<std::string> texts;
        for (const auto& span : spans) texts.emplace_back(span.before);
        return make(summaries, std::span<const std::string>(texts), goal, today, calendar);
    }

    static InsightsFacts empty(const DayKey& today);

    // Today is the only day of the streak and no streak ever lasted two days.
    bool isFirstDay() const;

    // The most frequent words of the texts, lower-cased, of at least two
    // characters and not stop words; by count, then text order.
    static std::vector<WordCount> topCorrectedWords(std::span<const std::string> correctedTexts, std::int64_t limit,
                                                    const std::unordered_set<std::string>& stopWords);

    friend bool operator==(const InsightsFacts&, const InsightsFacts&) = default;
};

} // namespace quillotte
