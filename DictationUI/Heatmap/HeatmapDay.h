#pragma once

#include "DictationCore/Insights/Days/DayKey.h"
#include "DictationCore/Insights/Weeks/HeatmapShade.h"
#include "DictationCore/Text/Normalization.h"

#include <cstdint>
#include <string>

namespace quillotte {

// One day of the streak heat map, as the caller decides it: its shade, its
// marks and the words that describe it (its spoken label and hover text).
struct HeatmapDay {
    DayKey day;
    std::int64_t dictationCount = 0;
    HeatmapShade shade = HeatmapShade::empty;
    bool isInCurrentStreak = false;
    bool isRestDay = false;
    bool isToday = false;
    std::string label;

    // The day's "YYYY-MM-DD" text.
    std::string id() const { return day.isoString(); }

    friend bool operator==(const HeatmapDay& a, const HeatmapDay& b) {
        return a.day == b.day && a.dictationCount == b.dictationCount && a.shade == b.shade &&
               a.isInCurrentStreak == b.isInCurrentStreak && a.isRestDay == b.isRestDay && a.isToday == b.isToday &&
               canonicallyEqual(a.label, b.label);
    }
};

} // namespace quillotte
