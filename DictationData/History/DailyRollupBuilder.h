#pragma once

#include "DictationData/Records/DailyRollupRecord.h"

#include "DictationCore/Calendar/Date.h"
#include "DictationCore/Calendar/TimeZone.h"
#include "DictationCore/Support/AnyError.h"

#include <tl/expected.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace quillotte {

class HistorySql;
class ModelContext;

// The daily roll-ups: recomputed from the dictations, and read back.
class DailyRollupBuilder final {
public:
    DailyRollupBuilder() = delete;

    // Recomputes and saves the statistics of every day that has dictations
    // (a dictation without a day key counts on its day in `zone`). A day's
    // roll-up that counted more dictations than the day still has is kept
    // as it is. Answers the number of days with dictations.
    static tl::expected<std::int64_t, AnyError> rebuild(ModelContext& context, HistorySql& sql, const TimeZone& zone,
                                                        const std::string& deviceName, Date date);
    // Every roll-up, by day key.
    static tl::expected<std::vector<DailyRollupRecord>, AnyError> records(ModelContext& context);
};

} // namespace quillotte
