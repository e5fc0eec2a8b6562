#include "ZudavavozIze/App/GrantCache.h"

#include "Platform/Input/FakeKeyboard.h"
#include "TestSupport/Concurrency/ManualScheduler.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

// The cache stands between the trigger monitor and the session's keyboard:
// a trigger told to it must reach the keyboard, or a desktop that binds the
// keys (a Wayland shortcut) is asked for the wrong ones.
TEST(CachedKeyboardAccess, PassesTheTriggerAndItsRoadThrough) {
    ManualScheduler scheduler;
    auto inner = std::make_shared<platform::FakeKeyboard>();
    CachedKeyboardAccess cached(inner, scheduler.uptimeClock(), seconds(1));
    cached.setTrigger(TriggerDescriptor::controlOptionChord());
    auto watcher = cached.makeWatcher();
    ASSERT_TRUE(watcher);
    EXPECT_EQ(inner->triggersAtWatches(), (std::vector<std::string>{"control+option"}));
    EXPECT_EQ(cached.triggerRoute(), inner->triggerRoute());

    // And so must the edit chord, and its watch be the chord's own.
    cached.setEditChord(TriggerDescriptor::controlOptionChord());
    auto chordWatcher = cached.makeEditChordWatcher();
    ASSERT_TRUE(chordWatcher);
    EXPECT_EQ(inner->editChordsAtWatches(), (std::vector<std::string>{"control+option"}));
    cached.setEditChord(std::nullopt);
    EXPECT_EQ(inner->editChord(), std::nullopt);
}

} // namespace
} // namespace quillotte
