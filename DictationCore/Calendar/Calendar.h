#pragma once

#include "DictationCore/Calendar/Date.h"
#include "DictationCore/Calendar/TimeZone.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace quillotte {

// Components to form a date from. Absent fields are the smallest value
// (hour, minute and second 0); the calendar's own time zone applies.
struct DateComponents {
    std::optional<std::int64_t> year;
    std::optional<std::int64_t> month;
    std::optional<std::int64_t> day;
    std::optional<std::int64_t> hour;
    std::optional<std::int64_t> minute;
    std::optional<std::int64_t> second;
};

// The fields of one instant in a calendar and its time zone.
struct CalendarFields {
    std::int64_t year = 0;
    std::int64_t month = 0;   // 1-12
    std::int64_t day = 0;     // 1-31
    std::int64_t hour = 0;    // 0-23
    std::int64_t minute = 0;
    std::int64_t second = 0;
    std::int64_t weekday = 0; // 1 = Sunday ... 7 = Saturday
    std::int64_t dayOfYear = 0;
    friend bool operator==(const CalendarFields&, const CalendarFields&) = default;
};

// The Gregorian calendar in one time zone, over ICU's calendar. A plain value
// that any thread may use: every operation works on a private copy of the
// ICU calendar, and changing the zone or the first weekday gives a new value.
//
// Out-of-range components are taken leniently (February 31 is March 3); a
// wall time that a daylight-saving change skips is read with the offset from
// before the change, so it lands after the gap.
class Calendar {
public:
    static Calendar gregorian(const TimeZone& zone);

    const TimeZone& timeZone() const;
    Calendar withTimeZone(const TimeZone& zone) const;
    // 1 = Sunday ... 7 = Saturday; 1 unless set.
    int firstWeekday() const;
    Calendar withFirstWeekday(int weekday) const;

    // None when the calendar cannot form the date (components beyond its range).
    std::optional<Date> date(const DateComponents& components) const;
    std::optional<CalendarFields> fields(Date date) const;
    // The date `days` calendar days later (earlier when negative), keeping the
    // wall-clock time where the zone allows.
    std::optional<Date> addingDays(std::int64_t days, Date date) const;
    // Whole calendar days from one date to the other (negative when `to` is earlier).
    std::optional<std::int64_t> daysBetween(Date from, Date to) const;

    friend bool operator==(const Calendar& a, const Calendar& b);

    struct Impl;

private:
    explicit Calendar(std::shared_ptr<const Impl> impl) : impl_(std::move(impl)) {}
    std::shared_ptr<const Impl> impl_;
};

} // namespace quillotte
