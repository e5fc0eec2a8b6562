#pragma once

#include "DictationCore/Insights/Summaries/SessionSummary.h"

#include <cstdint>
#include <optional>
#include <span>

namespace quillotte {

// The user's records: the day and the Monday week with the most words, and
// the fastest dictation of at least 30 words. Ties go to the earlier day or
// week and to the earlier dictation in the list.
struct PersonalBests {
    struct DayRecord {
        DayKey day;
        std::int64_t words = 0;
        friend bool operator==(const DayRecord&, const DayRecord&) = default;
    };
    struct WeekRecord {
        DayKey weekStart;
        std::int64_t words = 0;
        friend bool operator==(const WeekRecord&, const WeekRecord&) = default;
    };
    struct SpeedRecord {
        DayKey day;
        std::int64_t wordsPerMinute = 0; // rounded half away from zero
        friend bool operator==(const SpeedRecord&, const SpeedRecord&) = default;
    };

    std::optional<DayRecord> bestDay;
    std::optional<WeekRecord> bestWeek;
    std::optional<SpeedRecord> fastest;

    // Fewest inserted words of a dictation that can hold the speed record.
    static constexpr std::int64_t minimumWordsForSpeed = 30;

    static PersonalBests make(std::span<const SessionSummary> summaries, const Calendar& calendar);

    friend bool operator==(const PersonalBests&, const PersonalBests&) = default;
};

} // namespace quillotte
