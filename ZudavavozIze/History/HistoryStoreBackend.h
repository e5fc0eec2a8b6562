#pragma once

#include "ZudavavozIze/History/HistoryBackend.h"

#include <memory>

namespace quillotte {

class HistoryStore;

// The history window's backend over the history store: each operation is
// the store's operation of the same name. An adapter, not the store itself
// conforming: the store's library may not depend on the application's types.
class HistoryStoreBackend final : public HistoryBackend {
public:
    explicit HistoryStoreBackend(std::shared_ptr<HistoryStore> store) : store_(std::move(store)) {}

    Result<std::vector<DictationRecord>> recentRecords(std::int64_t limit) override;
    Result<std::int64_t> dictationCount() override;
    Result<std::optional<CorrectionEvent>> applyFinalText(DictationRecord record, std::string finalText,
                                                          Date date) override;
    Result<void> deleteDictation(Uuid identifier) override;
    Result<void> deleteAll() override;
    Result<std::string> exportHistory(HistoryExportFormat format, std::int64_t limit) override;
    Result<std::vector<SessionSummary>> recentDictationStats(std::int64_t limit) override;
    Result<std::vector<CorrectionSpan>> correctionsSince(std::optional<Date> since) override;
    Result<DayDictationStats> dayStatistics(DayKey day) override;

    // None without a store.
    static std::shared_ptr<HistoryBackend> over(std::shared_ptr<HistoryStore> store);

private:
    std::shared_ptr<HistoryStore> store_;
};

} // namespace quillotte
