#pragma once

#include "DictationCore/Support/Duration.h"

#include <compare>
#include <cstdint>
#include <ostream>

namespace quillotte {

// A point on the continuous clock (CLOCK_BOOTTIME, which keeps running while
// the machine sleeps): the exact time since the clock's zero.
struct Instant {
    Duration sinceZero{};

    static constexpr Instant fromNanoseconds(std::int64_t ns) { return Instant{nanoseconds(ns)}; }

    constexpr Instant advanced(Duration by) const { return Instant{sinceZero + by}; }
    // The exact signed duration since `earlier` (negative when it is later).
    constexpr Duration duration(Instant earlier) const { return sinceZero - earlier.sinceZero; }

    friend constexpr Instant operator+(Instant a, Duration d) { return a.advanced(d); }
    friend constexpr Instant operator-(Instant a, Duration d) { return Instant{a.sinceZero - d}; }
    friend constexpr Duration operator-(Instant a, Instant b) { return a.duration(b); }
    friend constexpr bool operator==(Instant a, Instant b) { return a.sinceZero.count() == b.sinceZero.count(); }
    friend constexpr std::strong_ordering operator<=>(Instant a, Instant b) {
        return a.sinceZero.count() <=> b.sinceZero.count();
    }
    friend void PrintTo(const Instant& i, std::ostream* os) {
        const auto c = components(i.sinceZero);
        *os << "Instant(" << c.seconds << "s+" << c.attoseconds << "as)";
    }
};

} // namespace quillotte
