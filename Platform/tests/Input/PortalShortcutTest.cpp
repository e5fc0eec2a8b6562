#include "Platform/Input/PortalShortcut.h"

#include "DictationCore/Hotkey/EditChordText.h"
#include "DictationCore/Hotkey/KeyEventFlags.h"
#include "DictationCore/Hotkey/VirtualKeyCodes.h"

#include <gtest/gtest.h>

namespace quillotte::platform {
namespace {

namespace F = KeyEventFlags;
namespace K = VirtualKeyCodes;

// What the desktop is asked for, what the hold is reported as (the trigger
// monitor must see the trigger it watches for), and whether the user is
// told what the portal cannot bind.
struct Row {
    const char* name;
    TriggerDescriptor trigger;
    const char* preferred;
    std::int64_t keyCode;
    std::uint64_t flags;
    const char* limitationMentions; // null: no limitation
};

// clang-format off
const Row kRows[] = {
    {"rightAlt",          TriggerDescriptor::rightOptionHold(),            "Alt_R",            K::rightOption, F::option,                         nullptr},
    {"ctrlAlt",           TriggerDescriptor::controlOptionChord(),         "CTRL+Alt_L",       K::option,      F::control | F::option,            "hold Ctrl first"},
    {"superShift",        *TriggerDescriptor::parseChord("cmd+shift"),     "SHIFT+Super_L",    K::command,     F::command | F::shift,             "hold Shift first"},
    {"ctrlAltShift",      *TriggerDescriptor::parseChord("ctrl+alt+shift"), "CTRL+ALT+Shift_L", K::shift,       F::control | F::option | F::shift, "hold Ctrl+Alt first"},
    {"fn",                TriggerDescriptor::fnHold(),                     "",                 K::function,    F::secondaryFn,                    "cannot name the fn key"},
};
// clang-format on

TEST(PortalShortcut, AsksForTheChosenTriggerAndSaysWhatTheDesktopCannotBind) {
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        const PortalShortcut shortcut = PortalShortcut::of(row.trigger);
        EXPECT_EQ(shortcut.description, "Hold to dictate");
        EXPECT_EQ(shortcut.preferredTrigger, row.preferred);
        EXPECT_EQ(shortcut.keyCode, row.keyCode);
        EXPECT_EQ(shortcut.flags, row.flags);
        // The reported hold is what the trigger itself matches.
        EXPECT_TRUE(row.trigger.claims(shortcut.keyCode));
        EXPECT_TRUE(row.trigger.matches(shortcut.flags));
        if (row.limitationMentions)
            EXPECT_NE(shortcut.limitation.find(row.limitationMentions), std::string::npos) << shortcut.limitation;
        else
            EXPECT_EQ(shortcut.limitation, "");
    }
}

// The edit chord's own shortcut: asked for with the chord's keys, and held
// as all of the chord's modifiers at once, which is what the chord's watch
// takes for the chord held; its release is no modifier held.
struct EditRow {
    const char* chord;
    const char* preferred;
    std::int64_t keyCode;
    const char* limitationMentions; // null: no limitation
};

// clang-format off
const EditRow kEditRows[] = {
    {"ctrl+shift",     "CTRL+Shift_L",     K::shift,    "hold Ctrl first"},
    {"control+option", "CTRL+Alt_L",       K::option,   "hold Ctrl first"},
    {"shift+cmd",      "SHIFT+Super_L",    K::command,  "hold Shift first"},
    {"fn+shift",       "",                 K::function, "\"Hold to edit by voice\" in the desktop's keyboard shortcuts"},
};
// clang-format on

TEST(PortalShortcut, TheEditChordHasAShortcutOfItsOwnHeldAsTheWholeChord) {
    for (const EditRow& row : kEditRows) {
        SCOPED_TRACE(row.chord);
        const auto chord = EditChordText::parseModifierChord(row.chord);
        ASSERT_TRUE(chord);
        const PortalShortcut shortcut = PortalShortcut::editChord(*chord);
        EXPECT_EQ(shortcut.id, "edit-by-voice");
        EXPECT_EQ(shortcut.description, "Hold to edit by voice");
        EXPECT_EQ(shortcut.preferredTrigger, row.preferred);
        EXPECT_EQ(shortcut.keyCode, row.keyCode);
        EXPECT_EQ(shortcut.flags, chord->requiredFlags);
        EXPECT_TRUE(chord->matches(shortcut.flags));
        EXPECT_FALSE(chord->matches(0));
        EXPECT_NE(shortcut.limitation.find(row.limitationMentions), std::string::npos) << shortcut.limitation;
    }
    EXPECT_EQ(PortalShortcut::of(TriggerDescriptor::rightOptionHold()).id, "dictate");
}

} // namespace
} // namespace quillotte::platform
