#pragma once

#include "DictationCore/Insights/Facts/InsightsMoment.h"
#include "DictationCore/Insights/Goals/DailyGoal.h"
#include "DictationCore/Insights/Summaries/SessionSummary.h"

#include <array>
#include <optional>
#include <span>

namespace quillotte {

// Which one moment, if any, a single new dictation earns. It compares the
// history before the dictation with the history after it, so the goal, best
// day and round-number moments fire once, on the dictation that crosses.
namespace InsightsMoments {

inline constexpr std::int64_t minimumWords = 30;
inline constexpr std::int64_t minimumWeekDictations = 3;
inline constexpr std::array<std::int64_t, 5> roundNumbers{500, 1000, 2000, 5000, 10000};

// `earlier` does not include `latest`.
std::optional<InsightsMoment> moment(const SessionSummary& latest, std::span<const SessionSummary> earlier,
                                     const DailyGoal& goal, const Calendar& calendar);

} // namespace InsightsMoments

} // namespace quillotte
