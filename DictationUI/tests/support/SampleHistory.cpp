/*
 * Makes up 182 days of sessions by arithmetic on the day's index, with no randomness, so every run
 * gives the same history. The summaries come first; facts, heat-map days and shares are then
 * computed from them.
 */
#include "DictationUI/tests/support/SampleHistory.h"

#include "DictationCore/Insights/Goals/Streak.h"
#include "DictationCore/Insights/Weeks/HeatmapBands.h"

#include <string>

namespace quillotte::testing {

SampleHistory SampleHistory::make() {
    SampleHistory h;
    const TimeZone zone = TimeZone::utc();
    const Calendar calendar = Calendar::gregorian(zone);
    const char* apps[] = {"org.kde.kate", "org.mozilla.Thunderbird", "com.slack.Slack", "org.gnome.Terminal",
                          "org.telegram.desktop", "com.openai.chat"};
    // 182 days ending today, oldest first.
    std::vector<DayKey> days;
    DayKey d = h.today;
    for (int i = 0; i < 182; ++i) {
        days.push_back(d);
        d = d.previous(calendar);
    }
    std::reverse(days.begin(), days.end());
    // A skipped day gets no sessions but stays in `days`, so it still has a heat-map cell, with
    // count 0.
    for (std::size_t i = 0; i < days.size(); ++i) {
        const DayKey day = days[i];
        const auto date = day.date(calendar);
        const auto fields = calendar.fields(*date);
        const bool weekend = fields->weekday == 1 || fields->weekday == 7;
        const std::int64_t back = static_cast<std::int64_t>(days.size() - 1 - i);
        // A two-week holiday over New Year, and one missed day the streak bridges.
        if (day >= DayKey{2025, 12, 22} && day <= DayKey{2026, 1, 4}) continue;
        if (back == 6) continue;
        // Weekends get 0 to 2 sessions, weekdays 3 to 8. Today has i = 181, a Thursday: 1267 % 6 =
        // 1, so 4 sessions.
        int count = weekend ? static_cast<int>(i % 3) : 3 + static_cast<int>((i * 7) % 6);
        // Lifts the weekends of the last 20 days to the goal of 3 dictations.
        if (back < 20 && count < 3) count = 3; // the current streak
        for (int k = 0; k < count; ++k) {
            const Date at = date->advanced(-3 * 3600 + k * 1800);
            // Gives 20 to 109 words. For i = 181 and k = 0, 2353 % 90 = 13, so 33 words.
            const std::int64_t words = 20 + static_cast<std::int64_t>((i * 13 + static_cast<std::size_t>(k) * 29) % 90);
            h.summaries.push_back(SessionSummary::make(at, zone, apps[(i + static_cast<std::size_t>(k)) % 6], words,
                                                       110.0 + static_cast<double>(k), 0, 0, false, 0, 0));
        }
    }
    h.facts = InsightsFacts::make(h.summaries, {}, h.goal, h.today, calendar);
    const auto totals = Streak::dayTotals(h.summaries);
    std::vector<std::int64_t> counts;
    for (const auto& [day, t] : totals) counts.push_back(t.dictations);
    // The bands are made from the whole half year before any day is shaded, so all cells share one
    // scale.
    const HeatmapBands bands = HeatmapBands::make(counts);
    for (const DayKey& day : days) {
        const auto found = totals.find(day);
        const std::int64_t count = found == totals.end() ? 0 : found->second.dictations;
        const bool rest = h.facts.streak.restDays.contains(day);
        // A rest day counts as part of the streak although it has no dictations.
        const bool streak = h.facts.streak.streakDays.contains(day) || rest;
        std::string label = day.isoString();
        if (rest) label += ", rest day, part of your current streak";
        else {
            label += count == 0 ? ", no dictations" : ", " + std::to_string(count) + (count == 1 ? " dictation" : " dictations");
            if (streak) label += ", part of your current streak";
        }
        h.heatmap.push_back({day, count, bands.shade(count), streak, rest, day == h.today, label});
    }
    h.shares = Statistics::appGroupShares(h.summaries);
    return h;
}

} // namespace quillotte::testing
