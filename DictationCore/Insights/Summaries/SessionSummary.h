#pragma once

#include "DictationCore/Calendar/Date.h"
#include "DictationCore/Calendar/TimeZone.h"
#include "DictationCore/Insights/Days/DayKey.h"

#include <cstdint>
#include <optional>
#include <string>

namespace quillotte {

// One stored dictation as the statistics see it. The history store builds the
// list from its rows; every insight is computed afresh from it.
struct SessionSummary {
    DayKey dayKey;                        // in the time zone recorded with the dictation
    std::int64_t hourOfDay = 0;           // 0-23, same zone
    std::string bundleIdentifier;         // the application the text went to
    std::int64_t insertedWordCount = 0;
    std::optional<double> wordsPerMinute; // present only when above zero
    std::int64_t wordsCorrected = 0;
    std::int64_t dictionaryFixes = 0;
    bool wasCorrected = false;
    std::int64_t correctionErrors = 0;         // substituted + deleted + inserted words
    std::int64_t correctionReferenceWords = 0;

    // The day and hour of `createdAt` in `zone`; the other fields as given.
    static SessionSummary make(Date createdAt, const TimeZone& zone, std::string bundleIdentifier,
                               std::int64_t insertedWordCount, std::optional<double> wordsPerMinute,
                               std::int64_t wordsCorrected, std::int64_t dictionaryFixes, bool wasCorrected,
                               std::int64_t correctionErrors, std::int64_t correctionReferenceWords);

    // The application compares under canonical equivalence; a speed that is
    // not a number equals nothing, itself included.
    friend bool operator==(const SessionSummary& a, const SessionSummary& b);
};

} // namespace quillotte
