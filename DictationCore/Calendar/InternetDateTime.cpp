/*
 * Converts between instants and UTC text with integer calendar arithmetic alone, using no locale,
 * time zone database or C time function. Writing splits the seconds into a day number and a time
 * of day, then turns the day number into a date. Reading checks the layout, then the digits, then
 * the ranges, and runs the inverse day count only on values that passed.
 */
#include "DictationCore/Calendar/InternetDateTime.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace quillotte {
namespace {

// Days from 1970-01-01 to the given proleptic Gregorian date.
std::int64_t daysFromCivil(std::int64_t y, std::int64_t m, std::int64_t d) {
    // Years are counted from March, so a leap day falls at the year's end and shifts no later
    // month. 2000-03-01 gives era 5 with day 0 in it, and 5 * 146097 - 719468 = 11017 days.
    y -= m <= 2 ? 1 : 0;
    // Division truncates toward zero, so negative years are shifted first to round down: year -1
    // lands in era -1 with yoe 399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

struct Civil {
    std::int64_t year, month, day;
};

// Inverse of daysFromCivil, with the same March-based years and 400-year eras of 146097 days.
Civil civilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // Takes out the leap days before dividing by 365. On an era's last day, 146096 - 100 + 4 - 1 =
    // 145999 gives year 399; without the last term it would spill into 400.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const std::int64_t m = mp + (mp < 10 ? 3 : -9);
    return {yoe + era * 400 + (m <= 2 ? 1 : 0), m, d};
}

bool isLeap(std::int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The month must already be within 1-12, as it indexes the table.
std::int64_t daysInMonth(std::int64_t y, std::int64_t m) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : days[m - 1];
}

// Reads exactly `count` decimal digits at `at`.
std::optional<std::int64_t> digits(std::string_view text, std::size_t at, std::size_t count) {
    if (at + count > text.size()) return std::nullopt;
    std::int64_t value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

} // namespace

std::string internetDateTime(Date date) {
    // Rounds down, so half a second before 1970 becomes -1, and the borrow below makes it 23:59:59
    // on 1969-12-31.
    const double unix = std::floor(date.unixSeconds());
    // Far outside any real take's time; kept finite so the text stays well formed.
    const auto whole = static_cast<std::int64_t>(std::isfinite(unix) ? std::clamp(unix, -1e15, 1e15) : 0.0);
    std::int64_t days = whole / 86400;
    std::int64_t rest = whole % 86400;
    if (rest < 0) {
        rest += 86400;
        days -= 1;
    }
    const Civil c = civilFromDays(days);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}Z", c.year, c.month, c.day, rest / 3600, rest / 60 % 60,
                       rest % 60);
}

std::optional<Date> parseInternetDateTime(std::string_view text) {
    // The length test comes first because it covers the fixed-position reads here and the
    // substr(19) below.
    if (text.size() < 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':')
        return std::nullopt;
    const auto year = digits(text, 0, 4), month = digits(text, 5, 2), day = digits(text, 8, 2);
    const auto hour = digits(text, 11, 2), minute = digits(text, 14, 2), second = digits(text, 17, 2);
    if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
    // The month is tested before daysInMonth is called, and short-circuiting keeps a bad one out
    // of it. Second 60 is refused.
    if (*month < 1 || *month > 12 || *day < 1 || *day > daysInMonth(*year, *month) || *hour > 23 || *minute > 59 ||
        *second > 59)
        return std::nullopt;
    std::int64_t offsetSeconds = 0;
    const std::string_view zone = text.substr(19);
    if (zone == "Z") {
        offsetSeconds = 0;
    } else if ((zone.size() == 6 && zone[3] == ':') && (zone[0] == '+' || zone[0] == '-')) {
        const auto h = digits(zone, 1, 2), m = digits(zone, 4, 2);
        if (!h || !m || *h > 23 || *m > 59) return std::nullopt;
        offsetSeconds = (*h * 3600 + *m * 60) * (zone[0] == '-' ? -1 : 1);
    } else {
        return std::nullopt;
    }
    // Local time minus its offset is UTC: 09:30 at +02:00 becomes 07:30.
    const std::int64_t unix = daysFromCivil(*year, *month, *day) * 86400 + *hour * 3600 + *minute * 60 + *second -
                              offsetSeconds;
    return Date::fromUnixSeconds(static_cast<double>(unix));
}

} // namespace quillotte
