#pragma once

#include "DictationCore/Insights/Days/DayKey.h"
#include "DictationCore/Insights/Weeks/HeatmapShade.h"

#include <cstdint>

namespace quillotte {

// One day of the seven-day strip or the heat map of the insights.
struct InsightsDay {
    DayKey day;
    std::int64_t dictationCount = 0;
    std::int64_t wordCount = 0;
    HeatmapShade shade = HeatmapShade::empty;
    bool isInCurrentStreak = false;
    bool isRestDay = false;

    std::string id() const { return day.isoString(); }

    friend bool operator==(const InsightsDay&, const InsightsDay&) = default;
};

} // namespace quillotte
