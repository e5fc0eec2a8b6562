#pragma once

#include <compare>
#include <functional>
#include <ostream>

namespace quillotte {

// An instant on the wall clock, as seconds since 2001-01-01T00:00:00Z (the
// form dates are stored and coded in). Whoever needs "now" reads the wall
// clock and passes the date in; the insights logic never reads a clock.
struct Date {
    double secondsSinceReferenceDate = 0;

    // Seconds from 1970-01-01T00:00:00Z to the reference date.
    static constexpr double unixEpochToReferenceDate = 978'307'200.0;

    static constexpr Date fromUnixSeconds(double seconds) { return Date{seconds - unixEpochToReferenceDate}; }
    constexpr double unixSeconds() const { return secondsSinceReferenceDate + unixEpochToReferenceDate; }
    constexpr Date advanced(double seconds) const { return Date{secondsSinceReferenceDate + seconds}; }

    friend constexpr bool operator==(Date, Date) = default;
    friend constexpr auto operator<=>(Date, Date) = default;
    friend std::ostream& operator<<(std::ostream& os, Date d) { return os << "unix " << d.unixSeconds(); }
};

} // namespace quillotte

template <>
struct std::hash<quillotte::Date> {
    std::size_t operator()(quillotte::Date d) const noexcept { return std::hash<double>{}(d.secondsSinceReferenceDate); }
};
