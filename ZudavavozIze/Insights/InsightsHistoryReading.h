#pragma once

#include "ZudavavozIze/Insights/InsightsInputs.h"

#include <memory>

namespace quillotte {

class HistoryBackend;

// The insights' reading of the history through its backend: every stored
// dictation (not only the newest few thousand, so totals, streaks and bests
// never drop old history), the corrections of the last 90 days, and the
// texts of the newest 500 dictations. The store does the reading on its own thread; the
// summaries are made on whatever executor awaits (the insights await on the
// shared pool, never on the main thread). No backend: none.
InsightsReading insightsReading(std::shared_ptr<HistoryBackend> backend);

inline constexpr std::int64_t insightsTextSample = 500;

} // namespace quillotte
