/*
 * Adapts the history store to the interface the home page reads. Each virtual method passes the
 * shared store to a static coroutine, which awaits the matching store call and either moves the
 * value out or reduces the error to its description text.
 */
#include "ZudavavozIze/Home/HomeHistory.h"

#include "DictationData/History/HistoryStore.h"

namespace quillotte {

namespace {

class StoreHomeHistory final : public HomeHistory {
public:
    explicit StoreHomeHistory(std::shared_ptr<HistoryStore> store) : store_(std::move(store)) {}

    Result<std::vector<DictationRecord>> recentRecords(std::int64_t limit) override {
        return records(store_, limit);
    }
    Result<std::vector<SessionSummary>> recentDictationStats(std::int64_t limit) override {
        return stats(store_, limit);
    }
    Result<DayDictationStats> dayStatistics(DayKey day) override { return dayStats(store_, std::move(day)); }

private:
    // Static, with the store taken by value, so that the coroutine frame holds its own reference.
    // A read under way therefore touches no member of the adapter and can finish after the adapter
    // is destroyed; a coroutine using `this` could not.
    static Result<std::vector<DictationRecord>> records(std::shared_ptr<HistoryStore> store, std::int64_t limit) {
        tl::expected<std::vector<DictationRecord>, AnyError> read = co_await store->recentRecords(limit);
        if (!read) co_return tl::unexpected(read.error().description());
        co_return std::move(*read);
    }
    static Result<std::vector<SessionSummary>> stats(std::shared_ptr<HistoryStore> store, std::int64_t limit) {
        tl::expected<std::vector<SessionSummary>, AnyError> read = co_await store->recentDictationStats(limit);
        if (!read) co_return tl::unexpected(read.error().description());
        co_return std::move(*read);
    }

    static Result<DayDictationStats> dayStats(std::shared_ptr<HistoryStore> store, DayKey day) {
        tl::expected<DayDictationStats, AnyError> read = co_await store->dayStatistics(std::move(day));
        if (!read) co_return tl::unexpected(read.error().description());
        co_return std::move(*read);
    }

    std::shared_ptr<HistoryStore> store_;
};

} // namespace

std::shared_ptr<HomeHistory> homeHistory(std::shared_ptr<HistoryStore> store) {
    // Callers must check for null, which stands for having no history at all, as opposed to a read
    // that failed.
    if (!store) return nullptr;
    return std::make_shared<StoreHomeHistory>(std::move(store));
}

} // namespace quillotte
