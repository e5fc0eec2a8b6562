#pragma once

#include "DictationCore/Insights/Apps/AppGroupShare.h"
#include "DictationCore/Insights/Facts/InsightsFacts.h"
#include "DictationCore/Insights/Snapshot/InsightsDay.h"
#include "DictationCore/Insights/Summaries/FixesMade.h"
#include "DictationCore/Insights/Summaries/WordCount.h"
#include "DictationCore/Insights/Voice/PhraseCount.h"
#include "DictationCore/Insights/Voice/WordsEquivalent.h"
#include "DictationCore/Insights/Weeks/WeekTotals.h"
#include "DictationCore/Insights/Weeks/WeeklyAccuracy.h"
#include "DictationCore/Support/Duration.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quillotte {

// Everything the insights views show, computed once from the whole history
// (one summary per stored dictation), the recent corrections and a sample of
// the dictated texts. A pure value: built off the main thread, then handed
// over; no view recomputes statistics while drawing.
struct InsightsSnapshot {
    // The speeds the median is taken over, newest last.
    static constexpr std::int64_t medianSpeedCount = 30;
    static constexpr std::int64_t catchphraseMinimumCount = 3;
    static constexpr std::int64_t heatmapWeeks = 26;

    std::int64_t todayWords = 0;
    std::int64_t weekWords = 0;
    std::int64_t currentStreak = 0;
    std::int64_t longestStreak = 0;
    std::optional<double> medianWordsPerMinute;
    std::vector<InsightsDay> lastSevenDays;
    std::vector<InsightsDay> heatmap;
    std::int64_t totalWords = 0;
    std::int64_t totalDictations = 0;
    FixesMade fixes;
    std::vector<AppGroupShare> categoryShares;
    std::vector<WeeklyAccuracy> accuracy;
    std::int64_t correctedSessionCount = 0;
    std::optional<std::int64_t> peakHour;
    std::optional<WordCount> mostUsedWord;
    std::optional<WordCount> mostCorrectedWord;
    std::optional<Duration> timeSaved;
    // The whole minutes of typing and of speaking the time saved is
    // explained by, each rounded half away from zero.
    std::int64_t typingMinutes = 0;
    std::int64_t speakingMinutes = 0;
    std::optional<PhraseCount> catchphrase;
    MonthlyComparison monthly;
    std::optional<std::int64_t> peakWeekday;
    std::optional<std::int64_t> medianWordsPerDictation;
    std::optional<WordsEquivalent> equivalent;
    InsightsFacts facts;

    // `summaries` oldest first; `texts` the shown texts the word counts are
    // taken from; `speakingSeconds` the speaking time of the same dictations
    // as the summaries.
    static InsightsSnapshot make(std::span<const SessionSummary> summaries, std::span<const CorrectionSpan> corrections,
                                 std::span<const std::string> texts, const DailyGoal& goal, const DayKey& today,
                                 std::int64_t typingBaseline, std::int64_t weeks, const Calendar& calendar,
                                 double speakingSeconds);
    static InsightsSnapshot empty(const DayKey& today);

    // The last `count` days ending today, oldest first.
    static std::vector<DayKey> daysEnding(const DayKey& today, std::int64_t count, const Calendar& calendar);

    friend bool operator==(const InsightsSnapshot&, const InsightsSnapshot&) = default;
};

} // namespace quillotte
