/*
 * Does calendar arithmetic in a time zone on top of ICU's Gregorian calendar. makeImpl()
 * configures one prototype per zone and first weekday, and each calculation works on its own
 * clone, because setting a time or a field changes an ICU calendar. Dates cross into ICU as
 * milliseconds and come back as seconds. Values that do not fit ICU's fields and errors ICU
 * reports come back as nullopt.
 */
#include "DictationCore/Calendar/Calendar.h"

#include "DictationCore/Calendar/TimeZoneImpl.h"

#include <unicode/gregocal.h>

#include <limits>

namespace quillotte {

struct Calendar::Impl {
    TimeZone zone;
    int firstWeekday = 1;
    std::unique_ptr<const icu::Calendar> prototype;

    std::unique_ptr<icu::Calendar> copy() const { return std::unique_ptr<icu::Calendar>(prototype->clone()); }
};

namespace {

constexpr double millisecondsPerSecond = 1000.0;

UDate toUDate(Date date) { return date.unixSeconds() * millisecondsPerSecond; }
Date fromUDate(UDate udate) { return Date::fromUnixSeconds(udate / millisecondsPerSecond); }

std::shared_ptr<const Calendar::Impl> makeImpl(const TimeZone& zone, int firstWeekday) {
    UErrorCode status = U_ZERO_ERROR;
    // The ICU constructor takes ownership of the zone it is given, hence the clone.
    auto calendar = std::make_unique<icu::GregorianCalendar>(zone.impl().zone->clone(), icu::Locale::getRoot(), status);
    if (U_FAILURE(status)) calendar = std::make_unique<icu::GregorianCalendar>(status);
    // Lenient fields roll over instead of failing: month 14 of 2024 becomes February 2025.
    calendar->setLenient(true);
    calendar->setFirstDayOfWeek(static_cast<UCalendarDaysOfWeek>(firstWeekday));
    // A wall time skipped when clocks go forward moves past the gap, so 2:30 in a gap from 2:00 to
    // 3:00 becomes 3:30. A wall time that occurs twice when they go back means the first
    // occurrence.
    calendar->setSkippedWallTimeOption(UCAL_WALLTIME_LAST);
    calendar->setRepeatedWallTimeOption(UCAL_WALLTIME_FIRST);
    auto impl = std::make_shared<Calendar::Impl>(Calendar::Impl{zone, firstWeekday, nullptr});
    impl->prototype = std::move(calendar);
    return impl;
}

// Guards the casts to int32_t, which would otherwise turn a large value into an unrelated one.
bool fitsInt32(std::int64_t v) {
    return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
}

} // namespace

Calendar Calendar::gregorian(const TimeZone& zone) { return Calendar(makeImpl(zone, 1)); }

const TimeZone& Calendar::timeZone() const { return impl_->zone; }

// The prototype carries the zone, so a new one has to be built; the first weekday is kept.
Calendar Calendar::withTimeZone(const TimeZone& zone) const { return Calendar(makeImpl(zone, impl_->firstWeekday)); }

int Calendar::firstWeekday() const { return impl_->firstWeekday; }

Calendar Calendar::withFirstWeekday(int weekday) const {
    // ICU numbers weekdays from 1 for Sunday to 7 for Saturday; any other number leaves the
    // calendar as it is.
    if (weekday < 1 || weekday > 7 || weekday == impl_->firstWeekday) return *this;
    return Calendar(makeImpl(impl_->zone, weekday));
}

// Missing fields take the start of their range, so a year alone means 1 January at midnight in
// this zone.
std::optional<Date> Calendar::date(const DateComponents& c) const {
    const std::int64_t year = c.year.value_or(1);
    const std::int64_t month = c.month.value_or(1);
    const std::int64_t day = c.day.value_or(1);
    const std::int64_t hour = c.hour.value_or(0);
    const std::int64_t minute = c.minute.value_or(0);
    const std::int64_t second = c.second.value_or(0);
    // Lenient fields still have to fit ICU's 32-bit fields, and month - 1 with them.
    if (!fitsInt32(year) || !fitsInt32(month - 1) || !fitsInt32(day) || !fitsInt32(hour) || !fitsInt32(minute) ||
        !fitsInt32(second))
        return std::nullopt;
    auto calendar = impl_->copy();
    // The clone still holds the prototype's own time; without clearing, its milliseconds would end
    // up in the result.
    calendar->clear();
    calendar->set(UCAL_EXTENDED_YEAR, static_cast<int32_t>(year));
    calendar->set(UCAL_MONTH, static_cast<int32_t>(month - 1));
    calendar->set(UCAL_DATE, static_cast<int32_t>(day));
    calendar->set(UCAL_HOUR_OF_DAY, static_cast<int32_t>(hour));
    calendar->set(UCAL_MINUTE, static_cast<int32_t>(minute));
    calendar->set(UCAL_SECOND, static_cast<int32_t>(second));
    UErrorCode status = U_ZERO_ERROR;
    const UDate result = calendar->getTime(status);
    if (U_FAILURE(status)) return std::nullopt;
    return fromUDate(result);
}

std::optional<CalendarFields> Calendar::fields(Date date) const {
    auto calendar = impl_->copy();
    UErrorCode status = U_ZERO_ERROR;
    calendar->setTime(toUDate(date), status);
    CalendarFields f;
    f.year = calendar->get(UCAL_EXTENDED_YEAR, status);
    // ICU counts months from 0.
    f.month = calendar->get(UCAL_MONTH, status) + 1;
    f.day = calendar->get(UCAL_DATE, status);
    f.hour = calendar->get(UCAL_HOUR_OF_DAY, status);
    f.minute = calendar->get(UCAL_MINUTE, status);
    f.second = calendar->get(UCAL_SECOND, status);
    f.weekday = calendar->get(UCAL_DAY_OF_WEEK, status);
    f.dayOfYear = calendar->get(UCAL_DAY_OF_YEAR, status);
    // One check is enough, as ICU calls leave a failed status in place.
    if (U_FAILURE(status)) return std::nullopt;
    return f;
}

std::optional<Date> Calendar::addingDays(std::int64_t days, Date date) const {
    if (!fitsInt32(days)) return std::nullopt;
    auto calendar = impl_->copy();
    UErrorCode status = U_ZERO_ERROR;
    calendar->setTime(toUDate(date), status);
    // Adds calendar days, not blocks of 24 hours: the wall time is kept across a clock change,
    // where a day may last 23 or 25 hours.
    calendar->add(UCAL_DATE, static_cast<int32_t>(days), status);
    const UDate result = calendar->getTime(status);
    if (U_FAILURE(status)) return std::nullopt;
    return fromUDate(result);
}

std::optional<std::int64_t> Calendar::daysBetween(Date from, Date to) const {
    auto calendar = impl_->copy();
    UErrorCode status = U_ZERO_ERROR;
    calendar->setTime(toUDate(from), status);
    // Counts whole days only, negative when `to` is earlier: 1 day and 23 hours gives 1.
    const int32_t days = calendar->fieldDifference(toUDate(to), UCAL_DATE, status);
    if (U_FAILURE(status)) return std::nullopt;
    return days;
}

bool operator==(const Calendar& a, const Calendar& b) {
    // The prototype needs no comparison, since it is built from these two values.
    return a.impl_ == b.impl_ || (a.impl_->firstWeekday == b.impl_->firstWeekday && a.impl_->zone == b.impl_->zone);
}

} // namespace quillotte
