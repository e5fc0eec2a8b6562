/*
 * Finds the records in one pass per kind: words are summed by day, the day totals are summed again
 * into weeks, and the speed record comes straight from the summaries.
 */
#include "DictationCore/Insights/Records/PersonalBests.h"

#include "DictationCore/Insights/Summaries/Statistics.h"
#include "DictationCore/Insights/Support/Rounding.h"

#include <unordered_map>

namespace quillotte {

namespace {

// The key with the highest total above 0; the earliest key among equals.
template <class Map>
std::optional<std::pair<DayKey, std::int64_t>> highest(const Map& totals) {
    // Unordered maps iterate in no fixed order, so a tie has to be settled by comparing keys for
    // the result to be repeatable.
    std::optional<std::pair<DayKey, std::int64_t>> best;
    for (const auto& [day, words] : totals) {
        if (words <= 0) continue;
        if (!best || words > best->second || (words == best->second && day < best->first)) best = {day, words};
    }
    return best;
}

} // namespace

PersonalBests PersonalBests::make(std::span<const SessionSummary> summaries, const Calendar& calendar) {
    PersonalBests bests;
    const auto byDay = Statistics::wordCountByDay(summaries);
    if (const auto day = highest(byDay)) bests.bestDay = DayRecord{day->first, day->second};

    std::unordered_map<DayKey, std::int64_t> byWeek;
    for (const auto& [day, words] : byDay) byWeek[DayKey::weekStart(calendar, mondayFirstWeekday, day)] += words;
    if (const auto week = highest(byWeek)) bests.bestWeek = WeekRecord{week->first, week->second};

    const SessionSummary* fastest = nullptr;
    for (const auto& s : summaries) {
        // The negated comparison also rejects a speed that is not a number.
        if (s.insertedWordCount < minimumWordsForSpeed || !s.wordsPerMinute || !(*s.wordsPerMinute > 0)) continue;
        // Unrounded speeds are compared, so 120.4 beats an earlier 119.6 although both round to
        // 120.
        if (!fastest || *s.wordsPerMinute > *fastest->wordsPerMinute) fastest = &s;
    }
    if (fastest) bests.fastest = SpeedRecord{fastest->dayKey, roundHalfAwayFromZero(*fastest->wordsPerMinute)};
    return bests;
}

} // namespace quillotte
