/*
 * Checks how stored trigger names are turned into the key names shown on a Linux keyboard, both
 * from plain text and from a descriptor.
 */
#include "DictationCore/Hotkey/TriggerKeyName.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

// Letter case and blanks in the stored text do not matter, and aliases meet in one label: "option"
// and "alt" both show as Alt. Order is kept, and an empty part is dropped.
TEST(TriggerKeyName, NamesTheKeysALinuxKeyboardHas) {
    struct Row {
        const char* stored;
        const char* shown;
    };
    // clang-format off
    const Row rows[] = {
        {"right option",           "right Alt"},
        {"fn",                     "fn"},
        {"globe",                  "fn"},
        {"control+option",         "Ctrl+Alt"},
        {"cmd + shift",            "Super+Shift"},
        {"CTRL+alt+command",       "Ctrl+Alt+Super"},
        {"altgr+shift",            "AltGr+Shift"},
        {"fn++shift",              "fn+Shift"},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.stored);
        EXPECT_EQ(TriggerKeyName::chordName(row.stored), row.shown);
    }
}

TEST(TriggerKeyName, EveryBuiltInTriggerReadsWithoutMacKeyNames) {
    for (const TriggerDescriptor* trigger : {&TriggerDescriptor::fnHold(), &TriggerDescriptor::rightOptionHold(),
                                             &TriggerDescriptor::controlOptionChord()}) {
        const std::string shown = TriggerKeyName::of(*trigger);
        SCOPED_TRACE(shown);
        // The search is case-sensitive, and "Ctrl" does not contain "control", so the Linux label
        // passes.
        for (const char* mac : {"option", "Option", "command", "Command", "control", "⌥", "⌘"})
            EXPECT_EQ(shown.find(mac), std::string::npos);
    }
    EXPECT_EQ(TriggerKeyName::of(TriggerDescriptor::rightOptionHold()), "right Alt");
    // A trigger parsed from user text must read the same as the built-in one for those keys.
    EXPECT_EQ(TriggerKeyName::of(*TriggerDescriptor::parseChord("Control + Option")), "Ctrl+Alt");
}

} // namespace
} // namespace quillotte
