#include "ZudavavozIze/Session/HistoryStoreAdapter.h"

#include "DictationCore/Concurrency/Hop.h"

namespace quillotte {

HistoryStoreAdapter::HistoryStoreAdapter(std::shared_ptr<HistoryStore> store, Executor& main, const WallClock& clock,
                                         std::function<void()> historyDidChange,
                                         std::shared_ptr<PendingDictationJournal> journal)
    : store_(std::move(store)), main_(main), clock_(clock), historyDidChange_(std::move(historyDidChange)),
      journal_(std::move(journal)) {}

void HistoryStoreAdapter::hold(const DictationDraft& draft) {
    if (journal_) journal_->hold(draft);
}

Task<tl::expected<Uuid, AnyError>> HistoryStoreAdapter::record(DictationDraft draft) {
    const Uuid identifier = draft.identifier;
    tl::expected<Uuid, AnyError> recorded = co_await store_->recordDictation(std::move(draft));
    // A draft the store refused stays held: the next start writes it.
    if (!recorded) co_return recorded;
    if (journal_) journal_->settle(identifier);
    if (historyDidChange_) {
        std::function<void()> announce = historyDidChange_;
        co_await on(main_, std::move(announce));
    }
    co_return recorded;
}

Task<void> HistoryStoreAdapter::rebuildRollups() {
    const Date now = Date::fromUnixSeconds(std::chrono::duration<double>(clock_.now().time_since_epoch()).count());
    tl::expected<std::int64_t, AnyError> rebuilt = co_await store_->rebuildDailyRollups("Mac", now);
    if (!rebuilt) log_.error("could not rebuild the rollups, code %{public}ld", rebuilt.error().code());
}

} // namespace quillotte
