#pragma once

#include "DictationCore/Insights/Days/DayKey.h"
#include "DictationCore/Insights/Goals/DayTotals.h"

#include <string>

namespace quillotte {

// One day of the current week's strip, Monday first.
struct WeekStripDay {
    DayKey day;
    DayTotals totals;
    bool isToday = false;
    bool isFuture = false;
    bool isGoalMet = false;
    bool isRestDay = false;
    double fraction = 0; // goal value over target, clamped to 0...1

    std::string id() const { return day.isoString(); }

    friend bool operator==(const WeekStripDay&, const WeekStripDay&) = default;
};

} // namespace quillotte
