#pragma once

#include "DictationCore/Calendar/Calendar.h"
#include "DictationCore/Support/Hasher.h"

#include <compare>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace quillotte {

// One calendar day (year, month, day) of the Gregorian calendar, the key by
// which every statistic is grouped. It has no time zone of its own: every
// operation that touches dates is given its calendar (and zone) by the caller.
// Stores keep only the text form "YYYY-MM-DD".
//
// Keys are equal when their text forms are equal. The text form is an
// injective function of the three fields (a hyphen after a digit separates,
// one after a hyphen or at the start is a sign), so comparing and hashing the
// fields is the same as comparing and hashing the text, only cheaper.
struct DayKey {
    std::int64_t year = 0;
    std::int64_t month = 0;
    std::int64_t day = 0;

    // "%04d-%02d-%02d": 2025-03-05, 0987-01-09.
    std::string isoString() const;
    std::string rawValue() const { return isoString(); }

    // The key of a text form; none for anything else. Pieces between hyphens
    // (empty ones dropped) must be exactly three, of 4, 2 and 2 characters,
    // each a decimal integer (a leading plus is accepted), with month 1-12 and
    // day 1-31. The year and the length of the month are not checked.
    static std::optional<DayKey> parse(std::string_view text);
    static std::optional<DayKey> fromRawValue(std::string_view text) { return parse(text); }

    // The day in which `date` falls in `zone`.
    static DayKey make(Date date, const TimeZone& zone, const Calendar& calendar);

    // 12:00 of the day in the calendar's time zone.
    std::optional<Date> date(const Calendar& calendar) const;
    // The neighbouring days; the key itself when the calendar cannot move it.
    DayKey previous(const Calendar& calendar) const;
    DayKey next(const Calendar& calendar) const;
    // Signed whole days from this key to `other`; 0 when a date cannot be formed.
    std::int64_t daysBetween(const DayKey& other, const Calendar& calendar) const;
    // The first day of the week holding `key`, weeks starting on `firstWeekday`
    // (1 = Sunday ... 7 = Saturday; the statistics always pass 2, Monday).
    static DayKey weekStart(const Calendar& calendar, int firstWeekday, const DayKey& key);

    friend constexpr bool operator==(const DayKey&, const DayKey&) = default;
    friend constexpr auto operator<=>(const DayKey&, const DayKey&) = default;
    friend std::ostream& operator<<(std::ostream& os, const DayKey& key) { return os << key.isoString(); }
};

// Monday, the first weekday of every week the insights group by.
inline constexpr int mondayFirstWeekday = 2;

} // namespace quillotte

template <>
struct std::hash<quillotte::DayKey> {
    std::size_t operator()(const quillotte::DayKey& key) const noexcept {
        return quillotte::Hasher().combine(key.year).combine(key.month).combine(key.day).finalize();
    }
};
