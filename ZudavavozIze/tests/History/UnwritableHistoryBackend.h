#pragma once

#include "ZudavavozIze/History/HistoryBackend.h"

namespace quillotte::testing {

// A history backend for readers: every operation that counts, changes,
// exports or reads corrections fails, so a reader that calls one shows it.
// A subclass supplies the three reads.
class UnwritableHistoryBackend : public HistoryBackend {
public:
    static AnyError notOffered() { return AnyError::foreign("test", 2, "not offered by this history"); }

    Result<std::int64_t> dictationCount() override { co_return tl::unexpected(notOffered()); }
    Result<std::optional<CorrectionEvent>> applyFinalText(DictationRecord, std::string, Date) override {
        co_return tl::unexpected(notOffered());
    }
    Result<void> deleteDictation(Uuid) override { co_return tl::unexpected(notOffered()); }
    Result<void> deleteAll() override { co_return tl::unexpected(notOffered()); }
    Result<std::string> exportHistory(HistoryExportFormat, std::int64_t) override {
        co_return tl::unexpected(notOffered());
    }
    Result<std::vector<CorrectionSpan>> correctionsSince(std::optional<Date>) override {
        co_return tl::unexpected(notOffered());
    }
};

} // namespace quillotte::testing
