/*
 * Forwards the history operations to the store held in store_ and hands back what it answers,
 * failures included, so callers see the store's own errors. Nothing is cached or checked here: the
 * methods use store_ without a null test, which is why over() is the place to build one from a
 * store that may be absent.
 */
#include "ZudavavozIze/History/HistoryStoreBackend.h"

#include "DictationData/History/HistoryStore.h"

namespace quillotte {

// Null in, null out: the view model reads a null backend as running without a store and ends its
// operations early.
std::shared_ptr<HistoryBackend> HistoryStoreBackend::over(std::shared_ptr<HistoryStore> store) {
    if (!store) return nullptr;
    return std::make_shared<HistoryStoreBackend>(std::move(store));
}

HistoryBackend::Result<std::vector<DictationRecord>> HistoryStoreBackend::recentRecords(std::int64_t limit) {
    return store_->recentRecords(limit);
}

HistoryBackend::Result<std::int64_t> HistoryStoreBackend::dictationCount() { return store_->dictationCount(); }

// The store finds the dictation by its identifier alone; the other fields of the record are not
// passed on.
HistoryBackend::Result<std::optional<CorrectionEvent>>
HistoryStoreBackend::applyFinalText(DictationRecord record, std::string finalText, Date date) {
    return store_->applyFinalText(record.identifier, std::move(finalText), date);
}

HistoryBackend::Result<void> HistoryStoreBackend::deleteDictation(Uuid identifier) {
    return store_->deleteDictation(identifier);
}

HistoryBackend::Result<void> HistoryStoreBackend::deleteAll() { return store_->deleteAll(); }

HistoryBackend::Result<std::string> HistoryStoreBackend::exportHistory(HistoryExportFormat format,
                                                                      std::int64_t limit) {
    return store_->exportHistory(format, limit);
}

HistoryBackend::Result<std::vector<SessionSummary>> HistoryStoreBackend::recentDictationStats(std::int64_t limit) {
    return store_->recentDictationStats(limit);
}

HistoryBackend::Result<std::vector<CorrectionSpan>>
HistoryStoreBackend::correctionsSince(std::optional<Date> since) {
    return store_->correctionsSince(since);
}

HistoryBackend::Result<DayDictationStats> HistoryStoreBackend::dayStatistics(DayKey day) {
    return store_->dayStatistics(std::move(day));
}

} // namespace quillotte
