#pragma once

#include "DictationCore/Support/Duration.h"

#include <compare>
#include <cstdint>
#include <functional>
#include <limits>
#include <ostream>

namespace quillotte {

// A point on the raw uptime clock (stops while the machine sleeps), in
// nanoseconds. Whoever stamps an event reads the clock; the reducers never do.
struct MonotonicTime {
    std::int64_t nanoseconds = 0;

    // Whole nanoseconds of the duration are added; a sub-nanosecond part is
    // truncated toward zero. A sum past the 64-bit range stays at its end, so
    // a huge hold threshold read from a hand-edited settings file gives a
    // deadline that never comes rather than one that wrapped into the past.
    constexpr MonotonicTime advanced(Duration by) const {
        constexpr Int128 lowest = std::numeric_limits<std::int64_t>::min();
        constexpr Int128 highest = std::numeric_limits<std::int64_t>::max();
        const Int128 sum = Int128(nanoseconds) + by.count() / attosecondsPerNanosecond;
        return MonotonicTime{static_cast<std::int64_t>(sum < lowest ? lowest : sum > highest ? highest : sum)};
    }

    // The exact signed duration since `earlier` (negative when it is later).
    constexpr Duration duration(MonotonicTime earlier) const {
        return Duration((Int128(nanoseconds) - Int128(earlier.nanoseconds)) * attosecondsPerNanosecond);
    }

    friend constexpr bool operator==(MonotonicTime, MonotonicTime) = default;
    friend constexpr auto operator<=>(MonotonicTime, MonotonicTime) = default;
    friend std::ostream& operator<<(std::ostream& os, MonotonicTime t) { return os << t.nanoseconds << "ns"; }
};

} // namespace quillotte

template <>
struct std::hash<quillotte::MonotonicTime> {
    std::size_t operator()(quillotte::MonotonicTime t) const noexcept { return std::hash<std::int64_t>{}(t.nanoseconds); }
};
