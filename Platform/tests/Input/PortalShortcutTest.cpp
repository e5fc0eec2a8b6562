#include "Platform/Input/PortalShortcut.h"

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

} // namespace
} // namespace quillotte::platform
