#pragma once

#include "DictationData/Records/CorrectionEvent.h"
#include "DictationData/Records/DayDictationStats.h"
#include "DictationData/Records/DictationRecord.h"
#include "DictationData/Records/HistoryExportFormat.h"

#include "DictationCore/Calendar/Date.h"
#include "DictationCore/Concurrency/Task.h"
#include "DictationCore/Insights/Days/DayKey.h"
#include "DictationCore/Insights/Summaries/SessionSummary.h"
#include "DictationCore/Personalization/CorrectionSpan.h"
#include "DictationCore/Support/AnyError.h"
#include "DictationCore/Support/Uuid.h"

#include <tl/expected.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillotte {

// What the history window reads and changes of the stored history. Every
// operation runs on the store's own executor; the awaiting task resumes on
// its own. Every operation can fail with the store's error.
class HistoryBackend {
public:
    template <class T>
    using Result = Task<tl::expected<T, AnyError>>;

    virtual ~HistoryBackend() = default;

    // At most `limit` dictations, newest first.
    virtual Result<std::vector<DictationRecord>> recentRecords(std::int64_t limit) = 0;
    virtual Result<std::int64_t> dictationCount() = 0;
    // The fix of a dictation: none when the stored text already is `finalText`.
    // Errors: notFound when the dictation is gone.
    virtual Result<std::optional<CorrectionEvent>> applyFinalText(DictationRecord record, std::string finalText,
                                                                  Date date) = 0;
    // Errors: notFound when no dictation has the identifier.
    virtual Result<void> deleteDictation(Uuid identifier) = 0;
    virtual Result<void> deleteAll() = 0;
    // The newest `limit` dictations as one text in the format.
    virtual Result<std::string> exportHistory(HistoryExportFormat format, std::int64_t limit) = 0;
    virtual Result<std::vector<SessionSummary>> recentDictationStats(std::int64_t limit) = 0;
    virtual Result<std::vector<CorrectionSpan>> correctionsSince(std::optional<Date> since) = 0;
    // The whole of one day's dictations as counts (the home page's figures).
    virtual Result<DayDictationStats> dayStatistics(DayKey day) = 0;
};

} // namespace quillotte
