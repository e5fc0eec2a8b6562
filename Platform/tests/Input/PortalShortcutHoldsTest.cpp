#include "Platform/Input/PortalShortcutHolds.h"

#include "DictationCore/Hotkey/EditChordText.h"
#include "DictationCore/Hotkey/KeyEventFlags.h"
#include "DictationCore/Hotkey/VirtualKeyCodes.h"

#include <gtest/gtest.h>

namespace quillotte::platform {
namespace {

namespace F = KeyEventFlags;
namespace K = VirtualKeyCodes;

const MonotonicTime at{42};

PortalShortcut editChord(const char* text) {
    return PortalShortcut::editChord(*EditChordText::parseModifierChord(text));
}

KeyEvent flags(std::int64_t keyCode, std::uint64_t held) { return {KeyEventType::flagsChanged, keyCode, held, at}; }

// Each shortcut's signals stand for its own keys only: the trigger's hold
// never looks like the edit chord to its watch, nor the other way round.
TEST(PortalShortcutHolds, EachShortcutsSignalsAreTheHoldOfItsOwnKeys) {
    PortalShortcutHolds holds({PortalShortcut::of(TriggerDescriptor::rightOptionHold()), editChord("ctrl+shift")});
    EXPECT_EQ(holds.activated("edit-by-voice", at), flags(K::shift, F::control | F::shift));
    // Desktops may repeat Activated while the keys stay down.
    EXPECT_EQ(holds.activated("edit-by-voice", at), std::nullopt);
    EXPECT_EQ(holds.activated("dictate", at), flags(K::rightOption, F::option));
    EXPECT_EQ(holds.deactivated("edit-by-voice", at), flags(K::shift, 0));
    EXPECT_EQ(holds.deactivated("edit-by-voice", at), std::nullopt);
    EXPECT_TRUE(holds.isAnyHeld());
    EXPECT_EQ(holds.deactivated("dictate", at), flags(K::rightOption, 0));
    EXPECT_FALSE(holds.isAnyHeld());
}

TEST(PortalShortcutHolds, AShortcutNotBoundGivesNothing) {
    PortalShortcutHolds holds({PortalShortcut::of(TriggerDescriptor::rightOptionHold())});
    EXPECT_EQ(holds.activated("edit-by-voice", at), std::nullopt);
    EXPECT_EQ(holds.deactivated("edit-by-voice", at), std::nullopt);
    EXPECT_EQ(holds.activated("", at), std::nullopt);
    EXPECT_FALSE(holds.isAnyHeld());
}

// A new chord bound while the old one is held: the release is the key the
// hold began with, and every hold that is on ends when the session goes.
TEST(PortalShortcutHolds, AReleaseStandsForTheKeyTheHoldBeganWithAndAllHoldsEndTogether) {
    PortalShortcutHolds holds({PortalShortcut::of(TriggerDescriptor::rightOptionHold()), editChord("ctrl+shift")});
    ASSERT_TRUE(holds.activated("edit-by-voice", at));
    ASSERT_TRUE(holds.activated("dictate", at));
    holds.setShortcuts({PortalShortcut::of(TriggerDescriptor::rightOptionHold()), editChord("control+option")});
    EXPECT_EQ(holds.deactivated("edit-by-voice", at), flags(K::shift, 0));
    ASSERT_TRUE(holds.activated("edit-by-voice", at));

    const std::vector<PortalShortcutHolds::Release> releases = holds.releaseAll(at);
    ASSERT_EQ(releases.size(), 2u);
    EXPECT_EQ(releases[0].id, "dictate");
    EXPECT_EQ(releases[0].event, flags(K::rightOption, 0));
    EXPECT_EQ(releases[1].id, "edit-by-voice");
    EXPECT_EQ(releases[1].event, flags(K::option, 0));
    EXPECT_FALSE(holds.isAnyHeld());
    EXPECT_TRUE(holds.releaseAll(at).empty());
}

} // namespace
} // namespace quillotte::platform
