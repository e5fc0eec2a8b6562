/*
 * Checks the state machine behind the dictation trigger key. reduce takes a state, an event and a
 * configuration, and returns the next state with the actions to carry out; it keeps nothing
 * between calls, so the tests pass t.state on by hand. A press arms a timer, the timer's firing
 * begins a session, and the release ends it. One table covers single transitions, and the tests
 * after it cover time precision, huge thresholds and longer sequences.
 */
#include "DictationCore/Session/HotkeyReducer.h"

#include "DictationCore/tests/Session/HotkeyPrinters.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace quillotte {
namespace {

using S = HotkeyState;
using E = HotkeyEvent;
using A = HotkeyAction;

// MonotonicTime counts nanoseconds, so ms(1280) is 1,280,000,000.
constexpr MonotonicTime ms(std::int64_t n) { return MonotonicTime{n * 1'000'000}; }
// For times that fall between whole milliseconds, such as one nanosecond short of the threshold.
constexpr MonotonicTime ns(std::int64_t n) { return MonotonicTime{n}; }

constexpr std::uint16_t kReturnKey = 36;
// Arrow keys run from 123 to 126 and never disturb a press or a hold. The rows with 122 and 127
// guard both ends of that range.
constexpr std::uint16_t kLeftArrow = 123;
constexpr std::uint16_t kUpArrow = 126;

// One transition. Rows cover the five events in each of the five states, with extra rows where a
// time or a key code decides the result.
struct Row {
    const char* name;
    // The time inside a state is the press for pendingHold but the recognised hold for holding. A
    // timer firing late at 1300 ms therefore gives holding(1300), not 1280.
    HotkeyState from;
    // With a hold begun at 2000 ms, another key at 2999 cancels the session, but at 3000 the
    // one-second window is over and the key is ignored.
    HotkeyEvent event;
    // A cancel leads from holding to abandoned, because the trigger is still down and must be
    // released before it can arm again. From locked it leads straight to idle.
    HotkeyState to;
    // Compared in order: a short press must cancel its timer before it registers the tap. An empty
    // list means that the event has no outside effect.
    std::vector<HotkeyAction> actions;
};

// With the standard configuration: hold threshold 280 ms, other-key window 1 s.
// clang-format off
const Row kRows[] = {
    {"idleTriggerDownArmsHold",          S::idle(),             E::triggerDown(ms(1000)),              S::pendingHold(ms(1000)), {A::armHoldTimer(ms(1280))}},
    {"idleTriggerUpIgnored",             S::idle(),             E::triggerUp(ms(1000)),                S::idle(),                {}},
    {"idleHoldTimerIgnored",             S::idle(),             E::holdTimerFired(ms(1000)),           S::idle(),                {}},
    {"idleOtherKeyIgnored",              S::idle(),             E::otherKeyDown(kReturnKey, ms(1000)), S::idle(),                {}},
    {"idleCancelIgnored",                S::idle(),             E::cancelRequested(ms(1000)),          S::idle(),                {}},

    {"pendingTriggerDownUnchanged",      S::pendingHold(ms(1000)), E::triggerDown(ms(1100)),              S::pendingHold(ms(1000)), {}},
    {"pendingReleaseIsTap",              S::pendingHold(ms(1000)), E::triggerUp(ms(1100)),                S::idle(),                {A::cancelHoldTimer(), A::registerTap(ms(1100))}},
    {"pendingTimerBeforeThreshold",      S::pendingHold(ms(1000)), E::holdTimerFired(ns(1'279'999'999)),  S::pendingHold(ms(1000)), {}},
    {"pendingTimerAtExactThreshold",     S::pendingHold(ms(1000)), E::holdTimerFired(ms(1280)),           S::holding(ms(1280)),     {A::beginSession()}},
    {"pendingTimerLateStartsAtFiring",   S::pendingHold(ms(1000)), E::holdTimerFired(ms(1300)),           S::holding(ms(1300)),     {A::beginSession()}},
    {"pendingLeftArrowUnchanged",        S::pendingHold(ms(1000)), E::otherKeyDown(kLeftArrow, ms(1100)), S::pendingHold(ms(1000)), {}},
    {"pendingUpArrowUnchanged",          S::pendingHold(ms(1000)), E::otherKeyDown(kUpArrow, ms(1100)),   S::pendingHold(ms(1000)), {}},
    {"pendingOtherKeyAtOnceAbandons",    S::pendingHold(ms(1000)), E::otherKeyDown(kReturnKey, ms(1000)), S::abandoned(),           {A::cancelHoldTimer()}},
    {"pendingKeyBelowArrowsAbandons",    S::pendingHold(ms(1000)), E::otherKeyDown(122, ms(1100)),        S::abandoned(),           {A::cancelHoldTimer()}},
    {"pendingKeyAboveArrowsAbandons",    S::pendingHold(ms(1000)), E::otherKeyDown(127, ms(1100)),        S::abandoned(),           {A::cancelHoldTimer()}},
    {"pendingCancelAbandons",            S::pendingHold(ms(1000)), E::cancelRequested(ms(1100)),          S::abandoned(),           {A::cancelHoldTimer()}},

    {"holdingReleaseEnds",               S::holding(ms(2000)),  E::triggerUp(ms(2500)),                S::idle(),                {A::endSession()}},
    {"holdingArrowUnchanged",            S::holding(ms(2000)),  E::otherKeyDown(125, ms(2100)),        S::holding(ms(2000)),     {}},
    {"holdingOtherKeyAt999msCancels",    S::holding(ms(2000)),  E::otherKeyDown(kReturnKey, ms(2999)), S::abandoned(),           {A::cancelSession()}},
    {"holdingOtherKeyAt1000msIgnored",   S::holding(ms(2000)),  E::otherKeyDown(kReturnKey, ms(3000)), S::holding(ms(2000)),     {}},
    {"holdingOtherKeyLaterIgnored",      S::holding(ms(2000)),  E::otherKeyDown(kReturnKey, ms(9000)), S::holding(ms(2000)),     {}},
    {"holdingCancelAbandons",            S::holding(ms(2000)),  E::cancelRequested(ms(9000)),          S::abandoned(),           {A::cancelSession()}},
    {"holdingTriggerDownUnchanged",      S::holding(ms(2000)),  E::triggerDown(ms(2100)),              S::holding(ms(2000)),     {}},
    {"holdingTimerUnchanged",            S::holding(ms(2000)),  E::holdTimerFired(ms(2100)),           S::holding(ms(2000)),     {}},

    {"lockedTriggerDownEnds",            S::locked(ms(2000)),   E::triggerDown(ms(5000)),              S::idle(),                {A::endSession()}},
    {"lockedCancelCancels",              S::locked(ms(2000)),   E::cancelRequested(ms(5000)),          S::idle(),                {A::cancelSession()}},
    {"lockedTriggerUpUnchanged",         S::locked(ms(2000)),   E::triggerUp(ms(5000)),                S::locked(ms(2000)),      {}},
    {"lockedTimerUnchanged",             S::locked(ms(2000)),   E::holdTimerFired(ms(5000)),           S::locked(ms(2000)),      {}},
    {"lockedOtherKeyUnchanged",          S::locked(ms(2000)),   E::otherKeyDown(kReturnKey, ms(2001)), S::locked(ms(2000)),      {}},

    {"abandonedReleaseReturnsToIdle",    S::abandoned(),        E::triggerUp(ms(5000)),                S::idle(),                {}},
    {"abandonedTriggerDownIgnored",      S::abandoned(),        E::triggerDown(ms(5000)),              S::abandoned(),           {}},
    {"abandonedTimerIgnored",            S::abandoned(),        E::holdTimerFired(ms(5000)),           S::abandoned(),           {}},
    {"abandonedOtherKeyIgnored",         S::abandoned(),        E::otherKeyDown(kReturnKey, ms(5000)), S::abandoned(),           {}},
    {"abandonedCancelIgnored",           S::abandoned(),        E::cancelRequested(ms(5000)),          S::abandoned(),           {}},
};
// clang-format on

class HotkeyTransitions : public ::testing::TestWithParam<Row> {};

// Compares state and actions at once, so an extra action fails as surely as a missing one.
TEST_P(HotkeyTransitions, Reduce) {
    const Row& row = GetParam();
    EXPECT_EQ(HotkeyReducer::reduce(row.from, row.event, HotkeyConfiguration::standard()),
              (HotkeyTransition{row.to, row.actions}));
}

// Row names must be unique, because they become the names of the generated tests.
INSTANTIATE_TEST_SUITE_P(Hotkey, HotkeyTransitions, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HotkeyReducer, SubNanosecondThresholdTruncatesDeadlineButComparesExactly) {
    HotkeyConfiguration config = HotkeyConfiguration::standard();
    config.holdThreshold = milliseconds(280) + attoseconds(500'000'000); // 280 ms and half a nanosecond

    const auto armed = HotkeyReducer::reduce(S::idle(), E::triggerDown(ms(1000)), config);
    // The deadline is in whole nanoseconds, so the half is cut off and the timer may fire slightly
    // too early.
    EXPECT_EQ(armed.actions, std::vector{A::armHoldTimer(ms(1280))});

    // At the truncated deadline the exact threshold is not yet reached.
    EXPECT_EQ(HotkeyReducer::reduce(armed.state, E::holdTimerFired(ms(1280)), config),
              (HotkeyTransition{S::pendingHold(ms(1000)), {}}));
    // Now 280,000,001 ns have passed, more than the 280,000,000.5 required. The state from the
    // early firing was still pending, so a second firing can begin the session.
    EXPECT_EQ(HotkeyReducer::reduce(armed.state, E::holdTimerFired(ns(1'280'000'001)), config),
              (HotkeyTransition{S::holding(ns(1'280'000'001)), {A::beginSession()}}));
}

// A hold threshold as large as a hand-edited settings file can hold: the
// deadline must not wrap into the past and start a dictation at once.
TEST(HotkeyReducer, AHugeHoldThresholdArmsADeadlineThatNeverComes) {
    HotkeyConfiguration config = HotkeyConfiguration::standard();
    // In nanoseconds this is a million times more than the 64-bit count can hold.
    config.holdThreshold = milliseconds(std::numeric_limits<std::int64_t>::max());
    const auto armed = HotkeyReducer::reduce(S::idle(), E::triggerDown(ms(1000)), config);
    // The deadline stops at the largest time instead of wrapping.
    EXPECT_EQ(armed.actions, std::vector{A::armHoldTimer(MonotonicTime{std::numeric_limits<std::int64_t>::max()})});
    // Two and a half hours later the press is still pending, so the comparison with the threshold
    // must not overflow either.
    EXPECT_EQ(HotkeyReducer::reduce(armed.state, E::holdTimerFired(ms(9'000'000)), config),
              (HotkeyTransition{S::pendingHold(ms(1000)), {}}));
}

TEST(HotkeyReducer, CancelWindowCountsFromRecognisedHoldNotFromPress) {
    const auto config = HotkeyConfiguration::standard();
    auto t = HotkeyReducer::reduce(S::idle(), E::triggerDown(ms(0)), config);
    // The threshold was reached at 280 ms, but the hold counts from the firing at 500.
    t = HotkeyReducer::reduce(t.state, E::holdTimerFired(ms(500)), config); // a late timer
    ASSERT_EQ(t.state, S::holding(ms(500)));
    // 1.2 s after the press, but only 0.7 s into the hold.
    t = HotkeyReducer::reduce(t.state, E::otherKeyDown(kReturnKey, ms(1200)), config);
    // Counting from the press would put the key outside the one-second window and let the session
    // go on.
    EXPECT_EQ(t, (HotkeyTransition{S::abandoned(), {A::cancelSession()}}));
}

// Follows one press spoiled by another key, then a fresh one. Without the latch, a repeated down
// event from the key still held would arm the timer again.
TEST(HotkeyReducer, AbandonedLatchesUntilReleaseThenNextPressArms) {
    const auto config = HotkeyConfiguration::standard();
    auto t = HotkeyReducer::reduce(S::idle(), E::triggerDown(ms(0)), config);
    // Another key during the wait abandons the press.
    t = HotkeyReducer::reduce(t.state, E::otherKeyDown(kReturnKey, ms(10)), config);
    t = HotkeyReducer::reduce(t.state, E::triggerDown(ms(20)), config);
    // The repeated down event changes nothing and arms no timer.
    EXPECT_EQ(t, (HotkeyTransition{S::abandoned(), {}}));
    t = HotkeyReducer::reduce(t.state, E::triggerUp(ms(30)), config);
    // The release only clears the latch; it is not registered as a tap.
    EXPECT_EQ(t, (HotkeyTransition{S::idle(), {}}));
    t = HotkeyReducer::reduce(t.state, E::triggerDown(ms(40)), config);
    // The new deadline is 40 + 280 = 320 ms, with nothing left over from the first press.
    EXPECT_EQ(t, (HotkeyTransition{S::pendingHold(ms(40)), {A::armHoldTimer(ms(320))}}));
}

// Runs the whole table again with other tap settings and expects the same results. The reducer
// only reports a tap through registerTap; no row enters the locked state from another one, so
// turning taps into a lock is left to its caller.
TEST(HotkeyReducer, ReadsNeitherTapModeNorDoubleTapWindow) {
    HotkeyConfiguration config = HotkeyConfiguration::standard();
    config.tapToLock = TapToLockMode::doubleTap;
    // Far from the standard 400 ms, so that any use of the window would show in a result.
    config.doubleTapWindow = seconds(5);
    for (const Row& row : kRows) {
        // Needed because all rows run inside a single test here.
        SCOPED_TRACE(row.name);
        EXPECT_EQ(HotkeyReducer::reduce(row.from, row.event, config), (HotkeyTransition{row.to, row.actions}));
    }
}

TEST(HotkeyConfiguration, StandardAndEquality) {
    const auto standard = HotkeyConfiguration::standard();
    // The table's times are worked out from these defaults, so changing the threshold or the
    // other-key window means changing the rows too.
    EXPECT_EQ(standard.holdThreshold, milliseconds(280));
    EXPECT_EQ(standard.otherKeyCancelWindow, seconds(1));
    EXPECT_EQ(standard.doubleTapWindow, milliseconds(400));
    EXPECT_EQ(standard.tapToLock, TapToLockMode::disabled);
    auto other = standard;
    // The smallest step of the duration type: equality has to use full precision, not whole
    // nanoseconds.
    other.holdThreshold += attoseconds(1);
    EXPECT_NE(other, standard);
}

TEST(TapToLockMode, RawValues) {
    // Pins the order of the cases as well as their number.
    EXPECT_EQ(allCases<TapToLockMode>(),
              (std::array{TapToLockMode::disabled, TapToLockMode::singleTap, TapToLockMode::doubleTap}));
    EXPECT_EQ(fromRawValue<TapToLockMode>("doubleTap"), TapToLockMode::doubleTap);
    // Part of a name is not accepted; the raw value must match in full.
    EXPECT_EQ(fromRawValue<TapToLockMode>("double"), std::nullopt);
    EXPECT_EQ(rawValue(TapToLockMode::singleTap), "singleTap");
}

} // namespace
} // namespace quillotte
