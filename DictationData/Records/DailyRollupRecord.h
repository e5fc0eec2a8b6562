#pragma once

#include "DictationCore/Calendar/Date.h"

#include <cstdint>
#include <string>

namespace quillotte {

// The statistics of one calendar day as the roll-ups keep them. They outlive
// the dictations they count: retention and deletion leave them in place.
struct DailyRollupRecord {
    // "YYYY-MM-DD".
    std::string dayKey;
    std::string timeZoneIdentifier;
    std::string deviceName;
    std::int64_t dictationCount = 0;
    std::int64_t insertedWordCount = 0;
    std::int64_t speechDurationMilliseconds = 0;
    std::int64_t rawFallbackCount = 0;
    std::int64_t correctedCount = 0;
    std::int64_t wordsCorrectedCount = 0;
    std::int64_t dictionaryFixCount = 0;
    Date computedAt;

    friend bool operator==(const DailyRollupRecord& a, const DailyRollupRecord& b);
};

} // namespace quillotte
