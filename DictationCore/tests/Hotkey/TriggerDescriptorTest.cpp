/*
 * Checks the descriptors that decide whether a key event belongs to a dictation trigger. A
 * descriptor joins a name, key codes, required flags and forbidden flags: claims looks at the key
 * code, and matches looks at the flags. The built-in presets are compared with literal values, and
 * parseChord is tested for building the same kind of descriptor from user text.
 */
#include "DictationCore/Hotkey/TriggerDescriptor.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace quillotte {
namespace {

namespace F = KeyEventFlags;

TEST(TriggerDescriptor, PresetsAreTheTablesValues) {
    EXPECT_EQ(TriggerDescriptor::fnHold(), (TriggerDescriptor{"fn", {63}, 0x800000, 0}));
    // 0x160000 combines command, control and shift, so holding one of them along with right option
    // stops the match. Fn and caps lock are not in the mask.
    EXPECT_EQ(TriggerDescriptor::rightOptionHold(), (TriggerDescriptor{"right option", {61}, 0x80000, 0x160000}));
    EXPECT_EQ(TriggerDescriptor::controlOptionChord(), (TriggerDescriptor{"control+option", {}, 0xC0000, 0x100000}));
}

TEST(TriggerDescriptor, KeyCodeSets) {
    EXPECT_EQ(TriggerDescriptor::modifierKeyCodes(), (std::set<std::int64_t>{55, 56, 57, 58, 59, 60, 61, 62, 63}));
    EXPECT_EQ(TriggerDescriptor::arrowFunctionAndNavigationKeyCodes().size(), 30u);
    EXPECT_TRUE(TriggerDescriptor::arrowFunctionAndNavigationKeyCodes().contains(64));  // F17
    EXPECT_TRUE(TriggerDescriptor::arrowFunctionAndNavigationKeyCodes().contains(117)); // forward delete
}

// A chord has no key codes of its own and claims the modifier codes 55 to 63 instead. The loop
// runs past both ends, so 54 and 64 are shown to be refused.
TEST(TriggerDescriptor, ChordsClaimEveryModifierButRightCommand) {
    const auto parsed = TriggerDescriptor::parseChord("ctrl+alt");
    ASSERT_TRUE(parsed);
    for (const TriggerDescriptor* d : {&TriggerDescriptor::controlOptionChord(), &*parsed}) {
        for (std::int64_t code = 50; code < 70; ++code) {
            EXPECT_EQ(d->claims(code), code >= 55 && code <= 63) << d->name << " " << code;
        }
    }
    EXPECT_TRUE(TriggerDescriptor::rightOptionHold().claims(61));
    // A preset with its own key code claims just that one: 61 is accepted, while 58, the other
    // option key, is not.
    EXPECT_FALSE(TriggerDescriptor::rightOptionHold().claims(58));
}

// A match needs every required flag and no forbidden one; other bits are ignored. Option with
// shift is 0xA0000, which shares 0x20000 with the forbidden 0x160000 and fails. In the last row
// 0x2 and 0x100 are in neither mask, so they change nothing.
TEST(TriggerDescriptor, Matches) {
    struct Row {
        const TriggerDescriptor& descriptor;
        std::uint64_t flags;
        bool matches;
    };
    // clang-format off
    const Row rows[] = {
        {TriggerDescriptor::fnHold(),          F::secondaryFn,                           true},
        {TriggerDescriptor::fnHold(),          F::secondaryFn | F::shift | F::command,   true},
        {TriggerDescriptor::fnHold(),          F::option,                                false},
        {TriggerDescriptor::rightOptionHold(), F::option,                                true},
        {TriggerDescriptor::rightOptionHold(), F::option | F::secondaryFn | F::capsLock, true},
        {TriggerDescriptor::rightOptionHold(), F::option | F::shift,                     false},
        {TriggerDescriptor::rightOptionHold(), F::option | F::control,                   false},
        {TriggerDescriptor::rightOptionHold(), F::option | F::command,                   false},
        {TriggerDescriptor::controlOptionChord(), F::control | F::option,                true},
        {TriggerDescriptor::controlOptionChord(), F::control,                            false},
        {TriggerDescriptor::controlOptionChord(), F::control | F::option | F::command,   false},
        {TriggerDescriptor::controlOptionChord(), F::control | F::option | 0x2 | 0x100,  true},
    };
    // clang-format on
    for (const Row& row : rows) {
        EXPECT_EQ(row.descriptor.matches(row.flags), row.matches) << row.descriptor.name << " flags " << row.flags;
    }
}

// Parsed chords forbid nothing, unlike the built-in control+option, which refuses command. The
// name is lowercased and rejoined without blanks or empty parts, but keeps the spelling the user
// chose, so "ctrl" does not become "control". At least two parts are needed, though "shift+shift"
// counts as two, and fn is not accepted here.
TEST(TriggerDescriptor, ParseChord) {
    struct Row {
        const char* text;
        std::optional<TriggerDescriptor> expected;
    };
    // clang-format off
    const Row rows[] = {
        {"Control + Option", TriggerDescriptor{"control+option", {}, F::control | F::option, 0}},
        {"ctrl+alt",         TriggerDescriptor{"ctrl+alt", {}, F::control | F::option, 0}},
        {"CMD+Shift",        TriggerDescriptor{"cmd+shift", {}, F::command | F::shift, 0}},
        {"shift+shift",      TriggerDescriptor{"shift+shift", {}, F::shift, 0}},
        {"+ctrl++\talt+",    TriggerDescriptor{"ctrl+alt", {}, F::control | F::option, 0}},
        {"shift",            std::nullopt},
        {"+shift+",          std::nullopt},
        {"fn+shift",         std::nullopt},
        {"ctrl+ +alt",       std::nullopt},
        {"",                 std::nullopt},
        {"ctrl\n+alt",       std::nullopt},
    };
    // clang-format on
    for (const Row& row : rows) {
        // Comparing optionals covers both outcomes: nullopt means the text must be refused,
        // otherwise every field has to agree.
        EXPECT_EQ(TriggerDescriptor::parseChord(row.text), row.expected) << '"' << row.text << '"';
    }
}

// The name counts even when the keys and flags are equal, so "ctrl+alt" and "control+option" give
// different descriptors for the same keys.
TEST(TriggerDescriptor, EqualityIgnoresKeyCodeOrderButNotName) {
    const TriggerDescriptor a{"x", {61, 58}, 1, 2};
    const TriggerDescriptor b{"x", {58, 61}, 1, 2};
    EXPECT_EQ(a, b);
    EXPECT_NE(a, (TriggerDescriptor{"y", {58, 61}, 1, 2}));
}

} // namespace
} // namespace quillotte
