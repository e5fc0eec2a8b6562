// The trigger of a Wayland session through the global shortcuts portal, on
// the Wayland test desktop with the stand-in portal on its session bus: the
// keyboard access takes the portal where one answers, the bound shortcut's
// hold is the trigger key's hold, and without portal or keyboard device it
// says what is missing and how to fix it.
#include "DictationCore/Hotkey/EditChordText.h"
#include "DictationCore/Hotkey/KeyEventFlags.h"
#include "DictationCore/Hotkey/VirtualKeyCodes.h"
#include "Platform/Input/LinuxKeyboardAccess.h"
#include "Platform/tests/desktop/helpers/support/ShortcutsPortalProcess.h"
#include "Platform/tests/wayland/WaylandDesktop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace quillotte::platform {
namespace {

using namespace std::chrono_literals;

const std::filesystem::path noDevices = "/nonexistent/quillotte-input";

// Drives a watcher from a thread of its own, as the trigger monitor does.
class WatcherThread {
public:
    explicit WatcherThread(std::unique_ptr<KeyWatcher> watcher) : watcher_(std::move(watcher)) {
        thread_ = std::thread([this] {
            while (!stop_) {
                watcher_->runSlice(milliseconds(200), [this](const KeyEvent& event) {
                    std::lock_guard lock(mutex_);
                    events_.push_back(event);
                    changed_.notify_all();
                    return true;
                });
            }
        });
    }
    ~WatcherThread() {
        stop_ = true;
        watcher_->wake();
        thread_.join();
    }
    // Waits until `count` events have come; the events seen by then.
    std::vector<KeyEvent> waitForEvents(std::size_t count) {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, 10s, [&] { return events_.size() >= count; });
        return events_;
    }
    std::vector<KeyEvent> events() {
        std::lock_guard lock(mutex_);
        return events_;
    }

private:
    std::unique_ptr<KeyWatcher> watcher_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<KeyEvent> events_;
    std::thread thread_;
};

TEST(PortalShortcutWatcher, WithoutPortalOrDeviceTheWaylandKeyboardSaysWhatIsMissingAndHowToFixIt) {
    QUILLOTTE_REQUIRE_WAYLAND_DESKTOP();
    LinuxKeyboardAccess keyboard(DesktopSessionType::wayland, noDevices);
    const ListenAccess access = keyboard.listenAccess();
    EXPECT_EQ(access.status, ListenAccess::Status::unavailable);
    EXPECT_NE(access.reason.find("global shortcuts portal"), std::string::npos) << access.reason;
    EXPECT_NE(access.reason.find("sudo usermod -aG input $USER"), std::string::npos) << access.reason;
    auto watcher = keyboard.makeWatcher();
    ASSERT_FALSE(watcher);
    EXPECT_NE(watcher.error().find("no global shortcuts portal"), std::string::npos) << watcher.error();
}

// Both watches of the keyboard (the trigger's and the edit chord's) share
// one portal session: the stand-in, like a desktop, sends the shortcut's
// signals to the one session that bound it, and both get them.
TEST(PortalShortcutWatcher, HoldingTheBoundShortcutHoldsTheTriggerKeyForEveryWatch) {
    QUILLOTTE_REQUIRE_WAYLAND_DESKTOP();
    auto portal = testing::ShortcutsPortalProcess::start();
    ASSERT_TRUE(portal);
    LinuxKeyboardAccess keyboard(DesktopSessionType::wayland, noDevices);
    EXPECT_TRUE(keyboard.listenAccess().isGranted());
    auto trigger = keyboard.makeWatcher();
    ASSERT_TRUE(trigger) << trigger.error();
    auto chord = keyboard.makeWatcher();
    ASSERT_TRUE(chord) << chord.error();
    EXPECT_FALSE((*trigger)->canSwallow());
    WatcherThread watchingTrigger(std::move(*trigger));
    WatcherThread watchingChord(std::move(*chord));
    ASSERT_TRUE(portal->waitUntilBound());

    ASSERT_TRUE(portal->press());
    // A desktop that repeats Activated while the keys stay down gives no
    // second press.
    ASSERT_TRUE(portal->press());
    ASSERT_TRUE(portal->release());
    for (WatcherThread* watching : {&watchingTrigger, &watchingChord}) {
        const std::vector<KeyEvent> events = watching->waitForEvents(2);
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[0].type, KeyEventType::flagsChanged);
        EXPECT_EQ(events[0].keyCode, VirtualKeyCodes::rightOption);
        EXPECT_EQ(events[0].flags, KeyEventFlags::option);
        EXPECT_EQ(events[1].type, KeyEventType::flagsChanged);
        EXPECT_EQ(events[1].keyCode, VirtualKeyCodes::rightOption);
        EXPECT_EQ(events[1].flags, 0u);
        EXPECT_LE(events[0].timestamp.nanoseconds, events[1].timestamp.nanoseconds);
    }
}

// Runs slices of `watcher` on this thread, adding what they report to
// `events`, until `done` holds; false after ten seconds.
template <typename Done>
bool sliceUntil(KeyWatcher& watcher, std::vector<KeyEvent>& events, Done done) {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        watcher.runSlice(milliseconds(50), [&](const KeyEvent& event) {
            events.push_back(event);
            return true;
        });
    }
    return true;
}

TEST(PortalShortcutWatcher, APortalThatGoesAwayMidHoldEndsTheHoldAndABackPortalBindsAgain) {
    QUILLOTTE_REQUIRE_WAYLAND_DESKTOP();
    auto portal = testing::ShortcutsPortalProcess::start();
    ASSERT_TRUE(portal);
    LinuxKeyboardAccess keyboard(DesktopSessionType::wayland, noDevices);
    auto made = keyboard.makeWatcher();
    ASSERT_TRUE(made) << made.error();
    KeyWatcher& watcher = **made;
    std::vector<KeyEvent> events;
    ASSERT_TRUE(sliceUntil(watcher, events, [&] { return portal->waitUntilBound(0); }));
    ASSERT_TRUE(portal->press());
    ASSERT_TRUE(sliceUntil(watcher, events, [&] { return events.size() == 1; }));

    // Otherwise the recording would go on until the application ends.
    portal.reset();
    ASSERT_TRUE(sliceUntil(watcher, events, [&] { return events.size() == 2; }));
    EXPECT_EQ(events[1].flags, 0u);
    EXPECT_FALSE(watcher.isEnabled());
    EXPECT_FALSE(watcher.enable());

    portal = testing::ShortcutsPortalProcess::start();
    ASSERT_TRUE(portal);
    EXPECT_TRUE(watcher.enable());
    ASSERT_TRUE(sliceUntil(watcher, events, [&] { return portal->waitUntilBound(0); }));
    ASSERT_TRUE(portal->press());
    ASSERT_TRUE(sliceUntil(watcher, events, [&] { return events.size() == 3; }));
    EXPECT_EQ(events[2].flags, KeyEventFlags::option);
}

// The desktop is asked for the trigger the user chose, and the shortcut's
// hold is reported as that trigger, so the trigger monitor sees it; a new
// trigger is bound in a new session, and a hold that is on ends first.
TEST(PortalShortcutWatcher, TheChosenTriggerIsAskedForAndHeldAndANewOneIsBoundAgain) {
    QUILLOTTE_REQUIRE_WAYLAND_DESKTOP();
    auto portal = testing::ShortcutsPortalProcess::start();
    ASSERT_TRUE(portal);
    LinuxKeyboardAccess keyboard(DesktopSessionType::wayland, noDevices);
    const TriggerDescriptor chord = TriggerDescriptor::controlOptionChord();
    keyboard.setTrigger(chord);
    auto made = keyboard.makeWatcher();
    ASSERT_TRUE(made) << made.error();
    KeyWatcher& watcher = **made;
    std::vector<KeyEvent> events;
    ASSERT_TRUE(sliceUntil(watcher, events, [&] { return portal->waitUntilBound(0); }));
    EXPECT_EQ(portal->lastBinding(), "bound dictate=CTRL+Alt_L");
    const TriggerRoute route = keyboard.triggerRoute();
    EXPECT_EQ(route.source, TriggerSource::shortcutsPortal);
    EXPECT_NE(route.limitation.find("hold Ctrl first"), std::string::npos) << route.limitation;
    ASSERT_TRUE(portal->press());
    ASSERT_TRUE(sliceUntil(watcher, events, [&] { return events.size() == 1; }));
    EXPECT_TRUE(chord.claims(events[0].keyCode));
    EXPECT_TRUE(chord.matches(events[0].flags));

    keyboard.setTrigger(TriggerDescriptor::rightOptionHold());
    // The chord's hold ends with the key it began with.
    ASSERT_TRUE(sliceUntil(watcher, events, [&] { return events.size() == 2; }));
    EXPECT_EQ(events[1].keyCode, events[0].keyCode);
    EXPECT_EQ(events[1].flags, 0u);
    ASSERT_TRUE(sliceUntil(watcher, events, [&] { return portal->waitUntilBound(0); }));
    EXPECT_EQ(portal->lastBinding(), "bound dictate=Alt_R");
    EXPECT_EQ(keyboard.triggerRoute().limitation, "");
    ASSERT_TRUE(portal->press());
    ASSERT_TRUE(sliceUntil(watcher, events, [&] { return events.size() == 3; }));
    EXPECT_EQ(events[2].keyCode, VirtualKeyCodes::rightOption);
    EXPECT_EQ(events[2].flags, KeyEventFlags::option);
}

// The fn key has no name a shortcut could use: the desktop is asked for a
// shortcut without keys, and the user is told to choose them.
TEST(PortalShortcutWatcher, AnFnTriggerAsksForAShortcutWithoutKeysAndSaysSo) {
    QUILLOTTE_REQUIRE_WAYLAND_DESKTOP();
    auto portal = testing::ShortcutsPortalProcess::start();
    ASSERT_TRUE(portal);
    LinuxKeyboardAccess keyboard(DesktopSessionType::wayland, noDevices);
    keyboard.setTrigger(TriggerDescriptor::fnHold());
    auto made = keyboard.makeWatcher();
    ASSERT_TRUE(made) << made.error();
    std::vector<KeyEvent> events;
    ASSERT_TRUE(sliceUntil(**made, events, [&] { return portal->waitUntilBound(0); }));
    EXPECT_EQ(portal->lastBinding(), "bound dictate=");
    EXPECT_NE(keyboard.triggerRoute().limitation.find("keyboard shortcuts settings"), std::string::npos);
}

// Edit by voice's chord is a second shortcut of the same session: its hold
// reaches the chord's watch as the whole chord held, and never the
// trigger's watch; a new chord is bound again with the trigger, and a chord
// no longer watched is no longer bound.
TEST(PortalShortcutWatcher, TheEditChordsShortcutIsBoundBesideTheTriggersAndHeldOnlyForTheChordsWatch) {
    QUILLOTTE_REQUIRE_WAYLAND_DESKTOP();
    auto portal = testing::ShortcutsPortalProcess::start();
    ASSERT_TRUE(portal);
    LinuxKeyboardAccess keyboard(DesktopSessionType::wayland, noDevices);
    const TriggerDescriptor chord = *EditChordText::parseModifierChord("ctrl+shift");
    keyboard.setEditChord(chord);
    auto trigger = keyboard.makeWatcher();
    ASSERT_TRUE(trigger) << trigger.error();
    auto made = keyboard.makeEditChordWatcher();
    ASSERT_TRUE(made) << made.error();
    WatcherThread watchingTrigger(std::move(*trigger));
    KeyWatcher& watcher = **made;
    std::vector<KeyEvent> events;
    ASSERT_TRUE(sliceUntil(watcher, events, [&] { return portal->waitUntilBound(0); }));
    EXPECT_EQ(portal->lastBinding(), "bound dictate=Alt_R edit-by-voice=CTRL+Shift_L");
    const TriggerRoute route = keyboard.triggerRoute();
    ASSERT_TRUE(route.editChordLimitation);
    EXPECT_NE(route.editChordLimitation->find("hold Ctrl first"), std::string::npos) << *route.editChordLimitation;

    ASSERT_TRUE(portal->press("edit-by-voice"));
    ASSERT_TRUE(portal->release("edit-by-voice"));
    ASSERT_TRUE(sliceUntil(watcher, events, [&] { return events.size() == 2; }));
    EXPECT_TRUE(chord.matches(events[0].flags));
    EXPECT_EQ(events[1].flags, 0u);
    // The trigger's press comes after the chord's: the trigger's watch has
    // seen nothing of the chord once it sees its own.
    ASSERT_TRUE(portal->press());
    const std::vector<KeyEvent> triggerEvents = watchingTrigger.waitForEvents(1);
    ASSERT_EQ(triggerEvents.size(), 1u);
    EXPECT_EQ(triggerEvents[0].keyCode, VirtualKeyCodes::rightOption);
    EXPECT_EQ(triggerEvents[0].flags, KeyEventFlags::option);

    keyboard.setEditChord(*EditChordText::parseModifierChord("alt+shift"));
    ASSERT_TRUE(sliceUntil(watcher, events, [&] { return portal->waitUntilBound(0); }));
    EXPECT_EQ(portal->lastBinding(), "bound dictate=Alt_R edit-by-voice=ALT+Shift_L");
    keyboard.setEditChord(std::nullopt);
    ASSERT_TRUE(sliceUntil(watcher, events, [&] { return portal->waitUntilBound(0); }));
    EXPECT_EQ(portal->lastBinding(), "bound dictate=Alt_R");
    EXPECT_FALSE(keyboard.triggerRoute().editChordLimitation);
    EXPECT_EQ(events.size(), 2u);
}

} // namespace
} // namespace quillotte::platform
