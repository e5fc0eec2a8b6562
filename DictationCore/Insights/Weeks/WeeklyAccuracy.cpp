/*
 * Groups corrected dictations by week and divides each week's errors by its reference words. Both
 * are summed first and divided once at the end, so a long dictation weighs more than a short one.
 */
#include "DictationCore/Insights/Weeks/WeeklyAccuracy.h"

#include <map>

namespace quillotte {

std::vector<WeeklyAccuracy> WeeklyAccuracy::fromSummaries(std::span<const SessionSummary> summaries,
                                                          std::int64_t minimumCorrectedSessions,
                                                          const Calendar& calendar) {
    struct Week {
        std::int64_t errors = 0;
        std::int64_t referenceWords = 0;
        std::int64_t count = 0;
    };
    std::map<DayKey, Week> weeks;
    std::map<DayKey, DayKey> weekOfDay; // many summaries share a day
    for (const auto& s : summaries) {
        if (!s.wasCorrected) continue;
        auto start = weekOfDay.find(s.dayKey);
        if (start == weekOfDay.end())
            start = weekOfDay.emplace(s.dayKey, DayKey::weekStart(calendar, mondayFirstWeekday, s.dayKey)).first;
        auto& week = weeks[start->second];
        week.errors += s.correctionErrors;
        week.referenceWords += s.correctionReferenceWords;
        week.count += 1;
    }
    std::vector<WeeklyAccuracy> result;
    // The map is sorted by week start, which gives the result its calendar order.
    for (const auto& [start, week] : weeks) {
        std::optional<double> rate;
        // A week that misses either condition still gets an entry, with its count but no rate. The
        // first condition also keeps the division from a zero.
        if (week.referenceWords >= 1 && week.count >= minimumCorrectedSessions)
            rate = static_cast<double>(week.errors) / static_cast<double>(week.referenceWords);
        result.push_back(WeeklyAccuracy{start, week.count, rate});
    }
    return result;
}

} // namespace quillotte
