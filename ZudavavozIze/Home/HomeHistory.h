#pragma once

#include "DictationCore/Concurrency/Task.h"
#include "DictationCore/Insights/Days/DayKey.h"
#include "DictationCore/Insights/Summaries/SessionSummary.h"
#include "DictationData/Records/DayDictationStats.h"
#include "DictationData/Records/DictationRecord.h"

#include <tl/expected.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quillotte {

class HistoryStore;

// What the home page reads of the stored dictations. The reads run on the
// store's own thread; the awaiting task resumes on its own executor. A
// failure is a readable description of what went wrong.
class HomeHistory {
public:
    template <class T>
    using Result = Task<tl::expected<T, std::string>>;

    virtual ~HomeHistory() = default;
    // At most `limit` dictations, newest first.
    [[nodiscard]] virtual Result<std::vector<DictationRecord>> recentRecords(std::int64_t limit) = 0;
    // One summary per dictation for the newest `limit`, oldest first.
    [[nodiscard]] virtual Result<std::vector<SessionSummary>> recentDictationStats(std::int64_t limit) = 0;
    // The whole of one day's dictations as counts.
    [[nodiscard]] virtual Result<DayDictationStats> dayStatistics(DayKey day) = 0;
};

// The history store as the home page reads it; none without a store.
std::shared_ptr<HomeHistory> homeHistory(std::shared_ptr<HistoryStore> store);

} // namespace quillotte
