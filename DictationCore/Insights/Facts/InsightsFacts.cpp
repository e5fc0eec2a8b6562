/*
 * Turns the session history and the recorded corrections into one value with the figures of the
 * insights views. `make` groups the summaries by day once and uses that map for both the streak
 * and the week strip, so the two agree on what a day holds. The streak is worked out first,
 * because the milestones and the strip's rest days are read from it. `empty` builds the
 * counterpart for a user without history.
 */
#include "DictationCore/Insights/Facts/InsightsFacts.h"

#include "DictationCore/Insights/Goals/Streak.h"
#include "DictationCore/Insights/Records/Milestones.h"
#include "DictationCore/Insights/Summaries/Statistics.h"
#include "DictationCore/Insights/Summaries/WordStatistics.h"
#include "DictationCore/Text/Words/Stopwords.h"

#include <algorithm>

namespace quillotte {

InsightsFacts InsightsFacts::make(std::span<const SessionSummary> summaries,
                                  std::span<const CorrectionSpan> corrections, const DailyGoal& goal,
                                  const DayKey& today, const Calendar& calendar) {
    InsightsFacts facts;
    const auto totals = Streak::dayTotals(summaries);
    facts.streak = Streak::summary(totals, goal, today, calendar);
    facts.bests = PersonalBests::make(summaries, calendar);

    const DayKey thisWeek = DayKey::weekStart(calendar, mondayFirstWeekday, today);
    facts.week = WeeklyComparison{WeekTotals::make(thisWeek, calendar, summaries),
                                  WeekTotals::make(weekBefore(thisWeek, calendar), calendar, summaries)};

    facts.totalWords = Statistics::totalWords(summaries);
    facts.totalDictations = static_cast<std::int64_t>(summaries.size());
    // Measured by the longest streak, which a break does not lower, while the next streak
    // milestone is sought from the current one.
    facts.reachedMilestones = Milestones::reached(facts.streak.longest, facts.totalWords);
    facts.nextStreakMilestone = Milestones::nextStreak(facts.streak.current);
    facts.nextWordMilestone = Milestones::nextWords(facts.totalWords);
    facts.mostCorrectedWords = topCorrectedWords(corrections, 5, Stopwords::words());

    DayKey day = thisWeek;
    for (int i = 0; i < 7; ++i) {
        const auto found = totals.find(day);
        // A day without dictations has no entry in the map and counts as zero totals, which never
        // meet a goal because targets are at least 1.
        const DayTotals dayTotals = found == totals.end() ? DayTotals{} : found->second;
        facts.weekStrip.push_back(WeekStripDay{day, dayTotals, day == today, day > today, goal.isMet(dayTotals),
                                               facts.streak.restDays.contains(day), goal.fraction(dayTotals)});
        day = day.next(calendar);
    }
    return facts;
}

InsightsFacts InsightsFacts::empty(const DayKey& today) {
    InsightsFacts facts;
    facts.streak = StreakSummary::empty(today);
    const DayKey start = DayKey::weekStart(dayWalkCalendar(), mondayFirstWeekday, today);
    // The week strip gets no entries here, where `make` adds seven, so a reader must not index it
    // blindly.
    facts.week = WeeklyComparison{WeekTotals{start, 0, 0, 0}, WeekTotals{start, 0, 0, 0}};
    return facts;
}

bool InsightsFacts::isFirstDay() const {
    // `streakDays` is empty until today's goal is met, so a first dictation that falls short of
    // the goal does not count yet.
    return totalDictations >= 1 && streak.streakDays == std::set<DayKey>{streak.today} && streak.longest < 2;
}

std::vector<WordCount> InsightsFacts::topCorrectedWords(std::span<const CorrectionSpan> corrections,
                                                        std::int64_t limit,
                                                        const std::unordered_set<std::string>& stopWords) {
    std::vector<std::string> inserted;
    inserted.reserve(corrections.size());
    for (const auto& span : corrections) inserted.push_back(span.before);
    auto counts = Statistics::wordCounts(inserted, stopWords);
    // A negative limit becomes 0 before the cast, which would otherwise turn it into a huge size.
    // Taking the smaller number means `resize` only shrinks: 3 words with a limit of 5 stay 3.
    const std::size_t keep = std::min(counts.size(), static_cast<std::size_t>(std::max<std::int64_t>(limit, 0)));
    counts.resize(keep);
    return counts;
}

} // namespace quillotte
