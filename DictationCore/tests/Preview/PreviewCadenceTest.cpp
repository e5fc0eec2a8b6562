/*
 * Checks three parts of the live preview: when a timer tick may start a decode, how volatile text
 * is toned, and when text may be shown at all. The cadence table replays ticks and finished
 * decodes on a starting state, checks each answer, then compares the whole final state. Tone and
 * visibility are plain functions without state, checked value by value.
 */
#include "DictationCore/Preview/LiveTextTone.h"
#include "DictationCore/Preview/LiveTextVisibility.h"
#include "DictationCore/Preview/PreviewCadence.h"

#include <gtest/gtest.h>

#include <vector>

namespace quillotte {
namespace {

// One step of a cadence's life: a tick (expecting its answer) or a finished
// decode of the given length.
struct Step {
    enum Kind { tick, finished } kind;
    // The expected return value of the call: for a tick, whether a decode starts; for a finished
    // decode, whether the cadence is now at half rate.
    bool startsOrHalfRate;
    // Read only for finished steps; ticks leave it at zero.
    Duration took{};
};
Step tickAnswering(bool starts) { return {Step::tick, starts}; }
Step finishedAfter(Duration took, bool halfRate) { return {Step::finished, halfRate, took}; }

struct CadenceRow {
    const char* name;
    PreviewCadence start;
    std::vector<Step> steps;
    PreviewCadence end;
};
void PrintTo(const CadenceRow& row, std::ostream* os) { *os << row.name; }

// Sets the fields directly, so a row can begin in the middle of a cadence's life. The neighbouring
// flags and counters have the same types, so a swapped argument would still compile.
PreviewCadence cadence(bool decoding, bool halfRate, int started, int dropped, int sinceStart) {
    PreviewCadence c(seconds(1));
    c.isDecoding = decoding;
    // Set anew by each finished decode in the rows: exactly one second gives full rate, one
    // nanosecond more gives half rate.
    c.isHalfRate = halfRate;
    c.startedDecodes = started;
    // Counts ticks refused for either reason, a decode still running or half rate.
    c.droppedTicks = dropped;
    // Refused ticks raise it and a start resets it. At half rate a free tick starts a decode once
    // it is at least the second since the last start: in the slow row, one tick falls during the
    // decode, so the next one after it may start.
    c.ticksSinceStart = sinceStart;
    return c;
}

// clang-format off
const CadenceRow kCadenceRows[] = {
    {"freshTickStarts",             cadence(false, false, 0, 0, 0), {tickAnswering(true)},
                                    cadence(true,  false, 1, 0, 0)},
    {"tickDuringDecodeIsDropped",   cadence(false, false, 0, 0, 0), {tickAnswering(true), tickAnswering(false)},
                                    cadence(true,  false, 1, 1, 1)},
    {"slowDecodeThenSecondTick",    cadence(false, false, 0, 0, 0), {tickAnswering(true), tickAnswering(false),
                                                                     finishedAfter(milliseconds(1500), true),
                                                                     tickAnswering(true)},
                                    cadence(true,  true,  2, 1, 0)},
    {"halfRateDropsFirstTick",      cadence(false, true,  3, 0, 0), {tickAnswering(false), tickAnswering(true)},
                                    cadence(true,  true,  4, 1, 0)},
    {"fullRateStartsEveryFreeTick", cadence(false, false, 0, 0, 0), {tickAnswering(true),
                                                                     finishedAfter(milliseconds(400), false),
                                                                     tickAnswering(true)},
                                    cadence(true,  false, 2, 0, 0)},
    {"exactCadenceIsFullRate",      cadence(true,  true,  1, 0, 0), {finishedAfter(seconds(1), false)},
                                    cadence(false, false, 1, 0, 0)},
    {"cadencePlusNanoIsHalfRate",   cadence(true,  false, 1, 0, 0), {finishedAfter(seconds(1) + nanoseconds(1), true)},
                                    cadence(false, true,  1, 0, 0)},
    {"longDecodeCountsTicks",       cadence(true,  true,  1, 0, 0), {tickAnswering(false), tickAnswering(false),
                                                                     finishedAfter(seconds(3), true),
                                                                     tickAnswering(true)},
                                    cadence(true,  true,  2, 2, 0)},
};
// clang-format on

class Cadence : public ::testing::TestWithParam<CadenceRow> {};

TEST_P(Cadence, Steps) {
    PreviewCadence c = GetParam().start;
    int index = 0;
    for (const Step& step : GetParam().steps) {
        // Labels a failure with the position of its step in the row.
        SCOPED_TRACE(index++);
        if (step.kind == Step::tick)
            EXPECT_EQ(c.tick(), step.startsOrHalfRate);
        else
            EXPECT_EQ(c.decodeFinished(step.took), step.startsOrHalfRate);
    }
    // Compares the counters too, so a right answer with wrong bookkeeping still fails.
    EXPECT_EQ(c, GetParam().end);
}

INSTANTIATE_TEST_SUITE_P(PreviewCadence, Cadence, ::testing::ValuesIn(kCadenceRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PreviewCadence, NewCadenceIsIdle) {
    // Uses the preview's real timing; the equality below therefore also needs it to match the
    // helper's one second.
    const PreviewCadence c(LiveTextPreview::timing);
    EXPECT_EQ(c, cadence(false, false, 0, 0, 0));
    EXPECT_EQ(c.cadence, seconds(1));
}

TEST(LiveTextTone, FromVolatilityWithOpacity) {
    EXPECT_EQ(liveTextTone(true), LiveTextTone::quiet);
    EXPECT_EQ(liveTextTone(false), LiveTextTone::settled);
    EXPECT_EQ(opacity(LiveTextTone::quiet), 0.75);
    EXPECT_EQ(opacity(LiveTextTone::settled), 1.0);
    EXPECT_EQ(allCases<LiveTextTone>(), (std::array{LiveTextTone::quiet, LiveTextTone::settled}));
    EXPECT_EQ(fromRawValue<LiveTextTone>("settled"), LiveTextTone::settled);
    EXPECT_EQ(fromRawValue<LiveTextTone>("loud"), std::nullopt);
}

TEST(LiveTextVisibility, ShownOnlyWhenOnAndNothingBlocks) {
    // The three low bits run through all eight combinations of the blocking conditions, so 5 sets
    // the first and the third. With the setting off, none of them may show text.
    for (int conditions = 0; conditions < 8; ++conditions)
        EXPECT_FALSE(LiveTextVisibility::showsText(false, conditions & 1, conditions & 2, conditions & 4))
            << "setting off, conditions " << conditions;
    // With the setting on, each condition is then raised alone, which proves that one is enough to
    // hide the text.
    EXPECT_TRUE(LiveTextVisibility::showsText(true, false, false, false));
    EXPECT_FALSE(LiveTextVisibility::showsText(true, true, false, false)) << "secure input active";
    EXPECT_FALSE(LiveTextVisibility::showsText(true, false, true, false)) << "secure field focused";
    EXPECT_FALSE(LiveTextVisibility::showsText(true, false, false, true)) << "target blocks insertion";
}

} // namespace
} // namespace quillotte
