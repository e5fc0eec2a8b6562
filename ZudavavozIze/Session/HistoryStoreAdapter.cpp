#include "ZudavavozIze/Session/HistoryStoreAdapter.h"

#include "DictationCore/Concurrency/Hop.h"
#include "DictationData/Model/ModelError.h"

namespace quillotte {

HistoryStoreAdapter::HistoryStoreAdapter(std::shared_ptr<HistoryStore> store, Executor& main, const WallClock& clock,
                                         std::function<void()> historyDidChange,
                                         std::shared_ptr<PendingDictationJournal> journal,
                                         std::function<void(std::optional<AnyError>)> saveOutcome,
                                         std::shared_ptr<HistoryWriteTracker> tracker)
    : store_(std::move(store)), main_(main), clock_(clock), historyDidChange_(std::move(historyDidChange)),
      journal_(std::move(journal)), saveOutcome_(std::move(saveOutcome)), tracker_(std::move(tracker)) {}

void HistoryStoreAdapter::hold(const DictationDraft& draft) {
    if (journal_) journal_->hold(draft);
}

Task<tl::expected<Uuid, AnyError>> HistoryStoreAdapter::record(DictationDraft draft) {
    const Uuid identifier = draft.identifier;
    // The row as written, in the place of what was known before delivery:
    // if it does not reach the store, the next start writes this one, so a
    // refused write loses no dictation.
    if (journal_) journal_->hold(draft);
    // No store opened: the journal holds the row until a start whose store opens.
    if (!store_)
        co_return tl::unexpected(AnyError(ModelError{
            ModelError::Kind::storeUnavailable, {}, 0, "The store is not open; the dictation is kept beside it"}));
    if (tracker_) tracker_->recordStarted();
    tl::expected<Uuid, AnyError> recorded = co_await store_->recordDictation(std::move(draft));
    // Before any hop to the main executor, which no longer runs once the
    // process is ending.
    if (tracker_) tracker_->recordEnded(recorded.has_value());
    if (saveOutcome_) {
        std::optional<AnyError> failure;
        if (!recorded) failure = recorded.error();
        std::function<void()> report = [tell = saveOutcome_, failure] { tell(failure); };
        co_await on(main_, std::move(report));
    }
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
    if (!store_) co_return;
    const Date now = Date::fromUnixSeconds(std::chrono::duration<double>(clock_.now().time_since_epoch()).count());
    const std::uint64_t covered = tracker_ ? tracker_->rebuildStarted() : 0;
    tl::expected<std::int64_t, AnyError> rebuilt = co_await store_->rebuildDailyRollups("Mac", now);
    if (rebuilt && tracker_) tracker_->rebuildEnded(covered);
    if (!rebuilt) log_.error("could not rebuild the rollups, code %{public}ld", rebuilt.error().code());
}

} // namespace quillotte
