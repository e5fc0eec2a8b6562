#pragma once

#include "DictationCore/Insights/Summaries/SessionSummary.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace quillotte {

// The word error rate of one Monday week's corrected dictations.
struct WeeklyAccuracy {
    DayKey weekStart;
    std::int64_t correctedSessionCount = 0;
    // Errors over reference words (0.05 is 5 %); none with too few corrected
    // dictations or no reference words.
    std::optional<double> wordErrorRate;

    bool hasRate() const { return wordErrorRate.has_value(); }

    // One value per week that has corrected dictations, in calendar order.
    static std::vector<WeeklyAccuracy> fromSummaries(std::span<const SessionSummary> summaries,
                                                     std::int64_t minimumCorrectedSessions, const Calendar& calendar);

    friend bool operator==(const WeeklyAccuracy&, const WeeklyAccuracy&) = default;
};

} // namespace quillotte
