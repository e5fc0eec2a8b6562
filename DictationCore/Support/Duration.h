#pragma once

#include <chrono>
#include <cstdint>
#include <ostream>
#include <utility>

namespace quillotte {

__extension__ using Int128 = __int128;

// Exact durations: 128-bit attoseconds, so a sub-nanosecond part survives
// arithmetic until an algorithm explicitly drops it.
using Duration = std::chrono::duration<Int128, std::atto>;

struct DurationComponents {
    std::int64_t seconds = 0;
    std::int64_t attoseconds = 0;
    friend bool operator==(const DurationComponents&, const DurationComponents&) = default;
};

inline constexpr Int128 attosecondsPerSecond = 1'000'000'000'000'000'000;
inline constexpr Int128 attosecondsPerNanosecond = 1'000'000'000;

// Whole seconds and the remaining attoseconds, both truncated toward zero.
constexpr DurationComponents components(Duration d) {
    const Int128 count = d.count();
    return {static_cast<std::int64_t>(count / attosecondsPerSecond),
            static_cast<std::int64_t>(count % attosecondsPerSecond)};
}

constexpr Duration nanoseconds(std::int64_t n) { return Duration(Int128(n) * attosecondsPerNanosecond); }
constexpr Duration microseconds(std::int64_t n) { return nanoseconds(n) * 1000; }
constexpr Duration milliseconds(std::int64_t n) { return nanoseconds(n) * 1'000'000; }
constexpr Duration seconds(std::int64_t n) { return Duration(Int128(n) * attosecondsPerSecond); }
constexpr Duration attoseconds(Int128 n) { return Duration(n); }

// A duration from a floating-point number of seconds, rounded to the nearest attosecond.
constexpr Duration secondsDouble(double s) {
    const double scaled = s * 1e18;
    return Duration(static_cast<Int128>(scaled < 0 ? scaled - 0.5 : scaled + 0.5));
}

constexpr double toSeconds(Duration d) {
    const auto c = components(d);
    return static_cast<double>(c.seconds) + static_cast<double>(c.attoseconds) / 1e18;
}

// Whole nanoseconds, truncated toward zero.
constexpr std::int64_t wholeNanoseconds(Duration d) {
    return static_cast<std::int64_t>(d.count() / attosecondsPerNanosecond);
}

constexpr std::int64_t wholeMilliseconds(Duration d) {
    return static_cast<std::int64_t>(d.count() / (attosecondsPerNanosecond * 1'000'000));
}

} // namespace quillotte

// Test frameworks print values through PrintTo found by argument-dependent
// lookup; the standard stream operator cannot print a 128-bit count.
namespace std::chrono {
inline void PrintTo(const quillotte::Duration& d, std::ostream* os) {
    const auto c = quillotte::components(d);
    *os << c.seconds << "s+" << c.attoseconds << "as";
}
} // namespace std::chrono
