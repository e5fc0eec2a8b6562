/*
 * Gathers the figures of the insights views into one value. The summaries are first grouped by day
 * and turned into facts; totals and streaks are copied from those facts, and the remaining
 * statistics are computed from the summaries, corrections and texts. The strip and the heat map
 * come last, because each of their days draws on the day maps, the shade bands and the streak in
 * the facts.
 */
#include "DictationCore/Insights/Snapshot/InsightsSnapshot.h"

#include "DictationCore/Insights/Summaries/Statistics.h"
#include "DictationCore/Insights/Summaries/WordStatistics.h"
#include "DictationCore/Insights/Support/Rounding.h"
#include "DictationCore/Insights/Weeks/HeatmapBands.h"
#include "DictationCore/Text/Words/Stopwords.h"

#include <algorithm>

namespace quillotte {

// Walks back from today and then reverses, so a count of 3 on the 10th collects 10, 9, 8 and
// returns 8, 9, 10. A count below 1 gives an empty list.
std::vector<DayKey> InsightsSnapshot::daysEnding(const DayKey& today, std::int64_t count, const Calendar& calendar) {
    std::vector<DayKey> days;
    if (count < 1) return days;
    days.reserve(static_cast<std::size_t>(count));
    DayKey day = today;
    for (std::int64_t i = 0; i < count; ++i) {
        days.push_back(day);
        day = day.previous(calendar);
    }
    std::reverse(days.begin(), days.end());
    return days;
}

InsightsSnapshot InsightsSnapshot::make(std::span<const SessionSummary> summaries,
                                        std::span<const CorrectionSpan> corrections, std::span<const std::string> texts,
                                        const DailyGoal& goal, const DayKey& today, std::int64_t typingBaseline,
                                        std::int64_t weeks, const Calendar& calendar, double speakingSeconds) {
    InsightsSnapshot s;
    const auto wordsByDay = Statistics::wordCountByDay(summaries);
    const auto countByDay = Statistics::dictationCountByDay(summaries);

    s.facts = InsightsFacts::make(summaries, corrections, goal, today, calendar);
    s.currentStreak = s.facts.streak.current;
    s.longestStreak = s.facts.streak.longest;
    // Without a dictation today there is no entry, and todayWords keeps its 0.
    if (auto found = wordsByDay.find(today); found != wordsByDay.end()) s.todayWords = found->second;
    s.medianWordsPerMinute = Statistics::medianWordsPerMinute(summaries, medianSpeedCount);

    // These totals must be set before the time saved, the typing minutes and the equivalent below,
    // which read totalWords.
    s.totalWords = s.facts.totalWords;
    s.totalDictations = s.facts.totalDictations;
    for (const SessionSummary& summary : summaries) {
        s.fixes.wordsCorrected += summary.wordsCorrected;
        s.fixes.dictionaryFixes += summary.dictionaryFixes;
        if (summary.wasCorrected) ++s.correctedSessionCount;
    }
    s.categoryShares = Statistics::appGroupShares(summaries);
    s.accuracy = WeeklyAccuracy::fromSummaries(summaries, Statistics::minimumCorrectedSessionsPerWeek, calendar);
    s.peakHour = Statistics::busiestHour(summaries);
    s.peakWeekday = Statistics::peakWeekday(summaries, calendar);
    s.mostUsedWord = Statistics::mostFrequentWord(texts, Stopwords::words());
    s.mostCorrectedWord = Statistics::mostCorrectedWord(corrections, Stopwords::words());
    s.timeSaved = Statistics::timeSaved(s.totalWords, typingBaseline, speakingSeconds);
    // A baseline below 1 gives 0 instead of a division by zero. Rounding is separate from
    // timeSaved: 1,000 words at 40 a minute are 25 minutes and 90 seconds of speech show as 2,
    // while the time saved is 23.5 minutes, not 23.
    s.typingMinutes = typingBaseline < 1 ? 0 : roundHalfAwayFromZero(double(s.totalWords) / double(typingBaseline));
    s.speakingMinutes = roundHalfAwayFromZero(speakingSeconds / 60.0);
    s.catchphrase = PhraseCount::catchphrase(texts, catchphraseMinimumCount, Stopwords::words());
    s.monthly = MonthlyComparison::make(summaries, today);
    s.medianWordsPerDictation = Statistics::medianWordsPerDictation(summaries);
    s.equivalent =
        WordsEquivalent::pick(s.totalWords, WordsEquivalent::dayOfYear(today.year, today.month, today.day, calendar));

    // Days without a dictation have no entry in countByDay, so the bands are made from active days
    // and no zeros enter them. The map's order is arbitrary, so the counts arrive unsorted.
    std::vector<std::int64_t> counts;
    counts.reserve(countByDay.size());
    for (const auto& [day, count] : countByDay) counts.push_back(count);
    const HeatmapBands bands = HeatmapBands::make(counts);

    const auto dayOf = [&](const DayKey& day) {
        InsightsDay d;
        d.day = day;
        if (auto found = countByDay.find(day); found != countByDay.end()) d.dictationCount = found->second;
        if (auto found = wordsByDay.find(day); found != wordsByDay.end()) d.wordCount = found->second;
        d.shade = bands.shade(d.dictationCount);
        d.isRestDay = s.facts.streak.restDays.contains(day);
        // A rest day counts as part of the current streak even when it is not among the streak
        // days.
        d.isInCurrentStreak = d.isRestDay || s.facts.streak.streakDays.contains(day);
        return d;
    };
    for (const DayKey& day : daysEnding(today, 7, calendar)) s.lastSevenDays.push_back(dayOf(day));
    // At least one week is shown, so 0 or a negative number of weeks still gives 7 days; 26 weeks
    // give 182.
    for (const DayKey& day : daysEnding(today, 7 * std::max<std::int64_t>(1, weeks), calendar))
        s.heatmap.push_back(dayOf(day));
    // Has to follow the filling of lastSevenDays; the week here is the seven days ending today,
    // not a calendar week.
    for (const InsightsDay& day : s.lastSevenDays) s.weekWords += day.wordCount;
    return s;
}

// Only the facts need today; the other fields keep their defaults: zeros, empty lists and absent
// values.
InsightsSnapshot InsightsSnapshot::empty(const DayKey& today) {
    InsightsSnapshot s;
    s.facts = InsightsFacts::empty(today);
    return s;
}

} // namespace quillotte
