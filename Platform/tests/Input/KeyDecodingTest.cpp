/*
 * Feeds hand-written input to the keyboard decoders and compares the resulting events, with no
 * device or display needed. The evdev tests pass kernel-style records through one EvdevKeyDecoder,
 * whose memory of held modifiers decides the flags on each event. The last test covers the
 * conversion of 32-bit X server times to uptime instants.
 */
#include "Platform/Input/EvdevKeyDecoder.h"
#include "Platform/Input/XInput2KeyWatcher.h"

#include "DictationCore/Hotkey/KeyEventFlags.h"

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <vector>

namespace quillotte::platform {
namespace {

namespace F = KeyEventFlags;
using T = KeyEventType;

// One decoder serves the whole list, because the flags of an event depend on the modifier records
// before it.
std::vector<KeyEvent> decodeAll(const std::vector<EvdevRecord>& records) {
    EvdevKeyDecoder decoder;
    std::vector<KeyEvent> events;
    for (const auto& r : records) {
        for (const auto& e : decoder.decode(r)) events.push_back(e);
    }
    return events;
}

// Seconds and microseconds become nanoseconds: at(100, 10) is 100,000,010,000.
MonotonicTime at(std::int64_t seconds, std::int64_t micros) { return MonotonicTime{seconds * 1'000'000'000 + micros * 1000}; }

// Recorded from a keyboard: right Alt held, "a" typed with auto-repeat,
// left Alt pressed and right Alt let go while it is held, then left Alt let
// go. SYN_REPORT and MSC_SCAN records come between the key records.
TEST(EvdevKeyDecoder, RecordedSequenceWithTwoAltKeys) {
    // Eleven records give seven events: the scan code, the two SYN reports and the mouse button
    // yield nothing. Value 2 is auto-repeat and comes out as another keyDown.
    const std::vector<EvdevRecord> recording{
        {EV_MSC, MSC_SCAN, 0x700e6, 100, 10}, {EV_KEY, KEY_RIGHTALT, 1, 100, 10}, {EV_SYN, SYN_REPORT, 0, 100, 10},
        {EV_KEY, KEY_A, 1, 100, 500000},      {EV_SYN, SYN_REPORT, 0, 100, 500000},
        {EV_KEY, KEY_A, 2, 100, 750000},      {EV_KEY, KEY_A, 0, 100, 800000},
        {EV_KEY, KEY_LEFTALT, 1, 101, 0},     {EV_KEY, KEY_RIGHTALT, 0, 101, 100},
        {EV_KEY, KEY_LEFTALT, 0, 101, 200},   {EV_KEY, BTN_LEFT, 1, 101, 300},
    };
    const std::vector<KeyEvent> expected{
        {T::flagsChanged, 61, F::option, at(100, 10)},
        {T::keyDown, 0, F::option, at(100, 500000)},
        {T::keyDown, 0, F::option, at(100, 750000)},
        {T::keyUp, 0, F::option, at(100, 800000)},
        {T::flagsChanged, 58, F::option, at(101, 0)},
        {T::flagsChanged, 61, F::option, at(101, 100)}, // left Alt still holds Option
        {T::flagsChanged, 58, 0, at(101, 200)},
    };
    EXPECT_EQ(decodeAll(recording), expected);
}

TEST(EvdevKeyDecoder, ModifiersCombineAndUnknownKeysStillCount) {
    const std::vector<EvdevRecord> recording{
        {EV_KEY, KEY_LEFTCTRL, 1, 5, 0}, {EV_KEY, KEY_LEFTSHIFT, 1, 5, 1}, {EV_KEY, KEY_LEFTMETA, 1, 5, 2},
        {EV_KEY, KEY_ESC, 1, 5, 3},      {EV_KEY, KEY_MUTE, 1, 5, 4},      {EV_KEY, KEY_RIGHTMETA, 1, 5, 5},
    };
    const auto events = decodeAll(recording);
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[2], (KeyEvent{T::flagsChanged, 55, F::control | F::shift | F::command, at(5, 2)}));
    EXPECT_EQ(events[3], (KeyEvent{T::keyDown, 53, F::control | F::shift | F::command, at(5, 3)}));
    // KEY_MUTE is 113, so it is reported as 4096 + 113 = 4209 rather than dropped.
    EXPECT_EQ(events[4].keyCode, 0x1000 + KEY_MUTE);
    // The left Meta key already holds the command flag, so the flags stay the same, yet the second
    // Meta key still gets its own event.
    EXPECT_EQ(events[5], (KeyEvent{T::flagsChanged, 54, F::control | F::shift | F::command, at(5, 5)}));
}

TEST(EvdevKeyDecoder, ResynchronisingReportsMissedModifierChanges) {
    EvdevKeyDecoder decoder;
    decoder.decode({EV_KEY, KEY_RIGHTALT, 1, 1, 0});
    decoder.decode({EV_KEY, KEY_LEFTSHIFT, 1, 1, 0});
    // Events were dropped: right Alt went up, right Control went down.
    const auto events = decoder.resynchronise({KEY_LEFTSHIFT, KEY_RIGHTCTRL, KEY_B}, at(2, 0));
    // The list passed in holds the keys that are down now. Right Alt is missing from it, so its
    // release is reported first, with shift alone left; right Control is new and adds its flag.
    // Left Shift is unchanged and KEY_B is no modifier, so neither gives an event.
    const std::vector<KeyEvent> expected{
        {T::flagsChanged, 61, F::shift, at(2, 0)},
        {T::flagsChanged, 62, F::shift | F::control, at(2, 0)},
    };
    EXPECT_EQ(events, expected);
}

TEST(XInput2KeyWatcher, ServerTimeIsUnwrappedAgainstTheUptimeClock) {
    struct Row {
        std::uint32_t server;
        std::int64_t nowMs;
        std::int64_t expectedMs;
    };
    // Server time is a 32-bit millisecond count that wraps about every 49.7 days. The expected
    // result has the same low 32 bits and lies closest to now: in the last row that is 26 ms back,
    // in the previous wrap period, not almost a full period ahead.
    const Row rows[] = {
        {1000, 1005, 1000},                                    // a little behind
        {1010, 1005, 1010},                                    // a little ahead (clock skew)
        {5, (std::int64_t(1) << 32) + 20, (std::int64_t(1) << 32) + 5}, // past one wrap
        {0xFFFFFFF0u, (std::int64_t(3) << 32) + 10, (std::int64_t(3) << 32) - 16}, // just before a wrap
    };
    for (const Row& row : rows) {
        // The extra 123 ns make now fall between milliseconds, while the result must still be a
        // whole one.
        const auto t = XInput2KeyWatcher::unwrapServerTime(row.server, MonotonicTime{row.nowMs * 1'000'000 + 123});
        EXPECT_EQ(t.nanoseconds, row.expectedMs * 1'000'000) << row.server;
    }
}

} // namespace
} // namespace quillotte::platform
