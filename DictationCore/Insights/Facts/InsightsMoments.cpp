/*
 * Picks at most one moment for a new dictation by comparing its day's totals before and after it.
 * The checks run in a fixed order and the first that holds returns, so a dictation that qualifies
 * for several gets only the earliest. The weekly checks also need enough earlier dictations since
 * Monday to compare with.
 */
#include "DictationCore/Insights/Facts/InsightsMoments.h"

#include "DictationCore/Insights/Goals/Streak.h"
#include "DictationCore/Insights/Support/Rounding.h"

#include <vector>

namespace quillotte::InsightsMoments {

std::optional<InsightsMoment> moment(const SessionSummary& latest, std::span<const SessionSummary> earlier,
                                     const DailyGoal& goal, const Calendar& calendar) {
    const DayKey& day = latest.dayKey;
    const std::int64_t words = latest.insertedWordCount;

    auto totals = Streak::dayTotals(earlier);
    const auto found = totals.find(day);
    const DayTotals before = found == totals.end() ? DayTotals{} : found->second;
    const DayTotals after{before.dictations + 1, before.words + words};

    if (!goal.isMet(before) && goal.isMet(after)) {
        // The map holds only earlier dictations, so today must be brought up to date before the
        // walk or the streak would miss it.
        totals[day] = after;
        const auto streak = Streak::summary(totals, goal, day, calendar);
        // Both tests are needed. If a rest day was spent after 10 met days, the 14th met day has
        // only 4 earned since, so no rest day is available and the plain goal moment is given.
        const bool earnedRest = streak.current > 0 && streak.current % 7 == 0 && streak.restDaysAvailable == 1;
        return InsightsMoment{earnedRest ? InsightsMoment::Kind::restDayEarned : InsightsMoment::Kind::goalMet,
                              streak.current};
    }

    std::optional<std::int64_t> bestOther;
    for (const auto& [other, otherTotals] : totals)
        if (other != day && (!bestOther || otherTotals.words > *bestOther)) bestOther = otherTotals.words;
    // With a best other day of 800 words, going from 750 to 820 fires, and the next dictation,
    // starting from 820, does not. Without another day that has words there is no record to beat.
    if (bestOther && *bestOther > 0 && before.words <= *bestOther && after.words > *bestOther)
        return InsightsMoment{InsightsMoment::Kind::bestDayEver, after.words};

    const DayKey weekStart = DayKey::weekStart(calendar, mondayFirstWeekday, day);
    std::vector<const SessionSummary*> week;
    for (const auto& s : earlier)
        if (s.dayKey >= weekStart && s.dayKey <= day) week.push_back(&s);
    // Counts earlier dictations only, so the fourth of a week is the first that can win a weekly
    // moment.
    const bool weekIsFull = static_cast<std::int64_t>(week.size()) >= minimumWeekDictations;

    if (words >= minimumWords && latest.wordsPerMinute && *latest.wordsPerMinute > 0 && weekIsFull) {
        std::optional<double> fastest;
        for (const auto* s : week)
            if (s->insertedWordCount >= minimumWords && s->wordsPerMinute && (!fastest || *s->wordsPerMinute > *fastest))
                fastest = *s->wordsPerMinute;
        if (fastest && *fastest > 0 && *latest.wordsPerMinute > *fastest)
            return InsightsMoment{InsightsMoment::Kind::fastestThisWeek, roundHalfAwayFromZero(*latest.wordsPerMinute)};
    }

    // Goes from the largest down, so a jump from 400 to 1200 words reports 1000 and not 500.
    for (auto it = roundNumbers.rbegin(); it != roundNumbers.rend(); ++it)
        if (before.words < *it && after.words >= *it) return InsightsMoment{InsightsMoment::Kind::roundNumberToday, *it};

    if (words >= minimumWords && weekIsFull) {
        bool longest = true;
        for (const auto* s : week)
            if (words <= s->insertedWordCount) longest = false;
        if (longest) return InsightsMoment{InsightsMoment::Kind::longestThisWeek, words};
    }
    return std::nullopt;
}

} // namespace quillotte::InsightsMoments
