#pragma once

#include <string>
#include <string_view>

namespace quillotte {

// Motions that play once per process (a chart that grows the first time it
// is shown), never under Reduce Motion. The set of played ids lives for the
// process. Main thread only.
namespace MotionOnce {

inline constexpr std::string_view homeGoalRing = "home.goalRing";
inline constexpr std::string_view homeTodaySparkline = "home.todaySparkline";
inline constexpr std::string_view insightsWeekRings = "insights.weekRings";

bool shouldPlay(std::string_view id, bool reduceMotion);
bool hasPlayed(std::string_view id);
void markPlayed(std::string_view id);
void reset();

} // namespace MotionOnce

} // namespace quillotte
