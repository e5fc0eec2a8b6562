#pragma once

#include "DictationCore/Insights/Apps/AppGroupShare.h"
#include "DictationCore/Insights/Facts/InsightsFacts.h"
#include "DictationCore/Insights/Summaries/SessionSummary.h"
#include "DictationUI/Heatmap/HeatmapDay.h"

#include <vector>

namespace quillotte::testing {

// Half a year of one person's dictations, made up once but shaped like real
// use (busy weekdays, quiet weekends, a holiday gap, a current streak with a
// rest day in it), and the views' inputs computed from it by the real
// insights logic: the facts, the heat-map days with their bands, the week
// strip and the shares per kind of writing. Today is Thursday 12 March 2026.
struct SampleHistory {
    DayKey today{2026, 3, 12};
    DailyGoal goal = DailyGoal::dictations(3);
    std::vector<SessionSummary> summaries;
    InsightsFacts facts;
    std::vector<HeatmapDay> heatmap;
    std::vector<AppGroupShare> shares;

    static SampleHistory make();
};

} // namespace quillotte::testing
