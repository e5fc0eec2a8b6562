/*
 * Checks the arithmetic of a clock reading held as signed 64-bit nanoseconds: advancing by a
 * finer-grained duration, stopping at the limits, and subtracting one reading from another.
 */
#include "DictationCore/Concurrency/MonotonicTime.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace quillotte {
namespace {

TEST(MonotonicTime, AdvancedAddsWholeNanosecondsTruncatingTowardZero) {
    const MonotonicTime t{1'000};
    EXPECT_EQ(t.advanced(seconds(2)).nanoseconds, 2'000'001'000);
    EXPECT_EQ(t.advanced(nanoseconds(5) + attoseconds(999'999'999)).nanoseconds, 1'005);
    // Minus 5.999999999 ns is cut to minus 5, giving 995; rounding down would give 994.
    EXPECT_EQ(t.advanced(-nanoseconds(5) - attoseconds(999'999'999)).nanoseconds, 995);
    EXPECT_EQ(t.advanced(seconds(1) + milliseconds(280) + attoseconds(1)).nanoseconds, 1'280'001'000);
}

TEST(MonotonicTime, AdvancedStopsAtTheEndsOfTheRange) {
    constexpr std::int64_t lowest = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t highest = std::numeric_limits<std::int64_t>::max();
    // This many milliseconds cannot be expressed as 64-bit nanoseconds, so the result must stop at
    // the limit instead of wrapping round.
    EXPECT_EQ(MonotonicTime{1'000}.advanced(milliseconds(highest)).nanoseconds, highest);
    EXPECT_EQ(MonotonicTime{highest - 1}.advanced(nanoseconds(2)).nanoseconds, highest);
    EXPECT_EQ(MonotonicTime{-1'000}.advanced(-milliseconds(highest)).nanoseconds, lowest);
    // The highest value is an ordinary reading, and stepping back from it is exact.
    EXPECT_EQ(MonotonicTime{highest}.advanced(-nanoseconds(1)).nanoseconds, highest - 1);
}

TEST(MonotonicTime, DurationIsExactAndSigned) {
    const MonotonicTime earlier{-5}, later{1'000'000'007};
    // 1,000,000,007 minus -5 is 1,000,000,012 ns, one second and 12 ns.
    EXPECT_EQ(later.duration(earlier), seconds(1) + nanoseconds(12));
    EXPECT_EQ(earlier.duration(later), -(seconds(1) + nanoseconds(12)));
    EXPECT_EQ(later.duration(later), Duration::zero());
}

TEST(MonotonicTime, OrderedAndHashedByNanoseconds) {
    EXPECT_LT(MonotonicTime{-1}, MonotonicTime{0});
    EXPECT_EQ(MonotonicTime{42}, MonotonicTime{42});
    EXPECT_EQ(std::hash<MonotonicTime>{}(MonotonicTime{42}), std::hash<MonotonicTime>{}(MonotonicTime{42}));
}

} // namespace
} // namespace quillotte
