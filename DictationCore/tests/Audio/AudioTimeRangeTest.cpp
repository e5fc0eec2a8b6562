/*
 * Checks the arithmetic and equality of small audio value types: the time a set of ranges covers,
 * the length of a chunk, and how chunks and levels compare. The numeric cases sit in tables whose
 * row names appear in failures, so a new case is usually one more row. Malformed input such as
 * reversed ranges or unusable rates is expected to give zero, not a negative or undefined length.
 */
#include "DictationCore/Audio/AudioChunk.h"
#include "DictationCore/Audio/AudioLevel.h"
#include "DictationCore/Audio/AudioTimeRange.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace quillotte {
namespace {

// Takes seconds and does not order its arguments, so the tests can build reversed ranges.
AudioTimeRange range(double start, double end) { return {secondsDouble(start), secondsDouble(end)}; }

// The name becomes part of the GoogleTest test name, so it must be unique and use only letters,
// digits and underscores.
struct CoverRow {
    const char* name;
    std::vector<AudioTimeRange> ranges;
    Duration covered;
};
// GoogleTest finds this by argument-dependent lookup and prints the row's name instead of its raw
// bytes.
void PrintTo(const CoverRow& row, std::ostream* os) { *os << row.name; }

// clang-format off
const CoverRow kCoverRows[] = {
    {"empty",                 {},                                          Duration{}},
    {"touchingRangesMerge",   {range(0, 2), range(2, 3)},                  seconds(3)},
    {"gapIsNotCounted",       {range(0, 2), range(3, 4)},                  seconds(3)},
    {"containedRangeOnce",    {range(0, 5), range(1, 2)},                  seconds(5)},
    {"reversedRangeIsZero",   {range(3, 1)},                               Duration{}},
    {"emptyRangeIsDropped",   {range(1, 1), range(4, 5)},                  seconds(1)},
    {"unsortedInput",         {range(6, 7), range(0, 1), range(0.5, 2)},   seconds(3)},
    {"overlapChainExtends",   {range(0, 2), range(1, 4), range(3.5, 5)},   seconds(5)},
    {"reversedDoesNotBridge", {range(0, 1), range(5, 0.5), range(2, 3)},   seconds(2)},
};
// clang-format on

class CoveredDuration : public ::testing::TestWithParam<CoverRow> {};

TEST_P(CoveredDuration, Total) {
    EXPECT_EQ(AudioTimeRange::coveredDuration(GetParam().ranges), GetParam().covered);
}

INSTANTIATE_TEST_SUITE_P(AudioTimeRange, CoveredDuration, ::testing::ValuesIn(kCoverRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AudioTimeRange, DurationIsZeroUnlessStartIsBeforeEnd) {
    EXPECT_EQ(range(2, 2).duration(), Duration{});
    // A reversed range gives zero, not minus one second.
    EXPECT_EQ(range(3, 2).duration(), Duration{});
    EXPECT_EQ(range(1, 2.5).duration(), milliseconds(1500));
}

TEST(AudioChunk, EqualityComparesSamplesRateAndTime) {
    const AudioChunk chunk{{0.1f, -0.2f}, 16000, MonotonicTime{5}};
    EXPECT_EQ(chunk, (AudioChunk{{0.1f, -0.2f}, 16000, MonotonicTime{5}}));
    // Each of these three lines changes one field: the time, the rate, then the samples.
    EXPECT_NE(chunk, (AudioChunk{{0.1f, -0.2f}, 16000, MonotonicTime{6}}));
    EXPECT_NE(chunk, (AudioChunk{{0.1f, -0.2f}, 48000, MonotonicTime{5}}));
    EXPECT_NE(chunk, (AudioChunk{{0.1f}, 16000, MonotonicTime{5}}));
    EXPECT_EQ((AudioChunk{{}, 16000, MonotonicTime{5}}), (AudioChunk{{}, 16000, MonotonicTime{5}}));
}

TEST(AudioChunk, DurationIsSampleCountOverRate) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Row {
        const char* name;
        std::size_t samples;
        double rate;
        Duration duration;
    };
    // clang-format off
    const Row rows[] = {
        {"oneSecondAt16k",     16000, 16000,  seconds(1)},
        {"tapBufferAt48k",      4800, 48000,  milliseconds(100)},
        {"noSamples",              0, 16000,  Duration{}},
        {"zeroRate",            4800,     0,  Duration{}},
        {"negativeRate",        4800, -16000, Duration{}},
        {"notANumberRate",      4800,   nan,  Duration{}},
        {"fractionalRate",         3,   1.5,  seconds(2)},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Only the number of samples matters, so their value is arbitrary: 4800 / 48000 gives 100
        // ms and 3 / 1.5 gives 2 s. The NaN row needs its own case because every ordering
        // comparison with NaN is false, so a plain rate <= 0 test would let it through.
        EXPECT_EQ((AudioChunk{std::vector<float>(row.samples, 0.25f), row.rate, MonotonicTime{7}}).duration(),
                  row.duration);
    }
    // Ten 4800-frame buffers at 48 kHz make exactly one second: no drift from rounding.
    Duration total{};
    // The sum is compared without tolerance, so an error in one buffer's duration would show up
    // tenfold.
    for (int i = 0; i < 10; ++i) total += AudioChunk{std::vector<float>(4800), 48000, MonotonicTime{}}.duration();
    EXPECT_EQ(total, seconds(1));
}

TEST(AudioLevel, NotANumberEqualsNoReading) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const AudioLevel level{nan, MonotonicTime{1}, 0.2};
    // NaN is unequal to itself, so a level holding it differs even from the same object. A
    // shortcut that treats identical addresses as equal would break this.
    EXPECT_NE(level, level);
    EXPECT_EQ((AudioLevel{0.5, MonotonicTime{1}, 0.2}), (AudioLevel{0.5, MonotonicTime{1}, 0.2}));
    EXPECT_NE((AudioLevel{0.5, MonotonicTime{1}, 0.2}), (AudioLevel{0.5, MonotonicTime{1}, 0.3}));
}

} // namespace
} // namespace quillotte
