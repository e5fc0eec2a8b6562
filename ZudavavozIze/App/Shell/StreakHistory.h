#pragma once

#include "ZudavavozIze/Presentation/StreakStatusModel.h"

#include <memory>

namespace quillotte {

class HistoryStore;

// The streak line's reading of the dictation history: the newest rows as
// statistics, a store error as its description. No store: no query, and the
// menu shows no streak line.
StreakStatusModel::StatsQuery streakStatsQuery(std::shared_ptr<HistoryStore> store);

} // namespace quillotte
