/*
 * Wraps the history store in a coroutine lambda that shares its ownership, so the store lives as
 * long as the query, and flattens the store's typed error into plain text.
 */
#include "ZudavavozIze/App/Shell/StreakHistory.h"

#include "DictationData/History/HistoryStore.h"

namespace quillotte {

StreakStatusModel::StatsQuery streakStatsQuery(std::shared_ptr<HistoryStore> store) {
    if (!store) return {};
    return [store](std::int64_t limit) -> Task<tl::expected<std::vector<SessionSummary>, std::string>> {
        tl::expected<std::vector<SessionSummary>, AnyError> rows = co_await store->recentDictationStats(limit);
        if (!rows) co_return tl::unexpected(rows.error().description());
        co_return std::move(*rows);
    };
}

} // namespace quillotte
