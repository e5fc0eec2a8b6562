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

    // Deletes every roll-up and makes one again for each day that has
    // dictations now (a dictation without a day key counts on its day in
    // `zone`), then saves. A day whose dictations are all gone has no row
    // after it. Answers the number of rows made.
    static tl::expected<std::int64_t, AnyError> rebuild(ModelContext& context, HistorySql& sql, const TimeZone& zone,
                                                        const std::string& deviceName, Date date);
    // Every roll-up, by day key.
    static tl::expected<std::vector<DailyRollupRecord>, AnyError> records(ModelContext& context);
};

} // namespace quillotte
