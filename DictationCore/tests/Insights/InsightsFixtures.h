#pragma once

#include "DictationCore/Insights/Summaries/SessionSummary.h"

#include <optional>
#include <string>
#include <vector>

namespace quillotte::testing {

inline const Calendar& utcCalendar() {
    static const Calendar calendar = Calendar::gregorian(TimeZone::utc());
    return calendar;
}

// The day `offset` days from `day` (negative: earlier).
inline DayKey shifted(DayKey day, int offset) {
    for (; offset > 0; --offset) day = day.next(utcCalendar());
    for (; offset < 0; ++offset) day = day.previous(utcCalendar());
    return day;
}

inline SessionSummary dictation(DayKey day, std::int64_t words = 10, std::optional<double> speed = std::nullopt,
                                std::string app = "com.apple.mail", std::int64_t hour = 12) {
    SessionSummary s;
    s.dayKey = day;
    s.hourOfDay = hour;
    s.bundleIdentifier = std::move(app);
    s.insertedWordCount = words;
    s.wordsPerMinute = speed;
    return s;
}

// One dictation on each of the days `from` ... `to` days away from `today` (inclusive).
inline void addDays(std::vector<SessionSummary>& into, const DayKey& today, int from, int to, std::int64_t words = 10) {
    for (int offset = from; offset <= to; ++offset) into.push_back(dictation(shifted(today, offset), words));
}

} // namespace quillotte::testing
