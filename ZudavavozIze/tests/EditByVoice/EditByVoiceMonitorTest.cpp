/*
 * Drives the chord monitor through a fake keyboard and checks the down and up edges it publishes.
 * A detached coroutine copies the monitor's stream into a vector; tests post modifier events, wait
 * until the keyboard has passed them on, then take only the edges that came since the last look.
 * The monitor has a thread of its own, so waits step the manual scheduler under a ten-second limit
 * instead of assuming that an event is handled at once.
 */
#include "ZudavavozIze/EditByVoice/EditByVoiceMonitor.h"

#include "DictationCore/Concurrency/Spawn.h"
#include "DictationCore/Hotkey/EditChordText.h"
#include "DictationCore/Hotkey/KeyEventFlags.h"
#include "Platform/Input/FakeKeyboard.h"
#include "Platform/Input/PortalShortcut.h"
#include "Platform/Log/ScopedLogCapture.h"
#include "TestSupport/Concurrency/ManualScheduler.h"

#include <gtest/gtest.h>

#include <chrono>

namespace quillotte {
namespace {

using Edge = EditByVoiceMonitor::Edge;
using platform::KeyEvent;
using platform::KeyEventType;
namespace F = KeyEventFlags;
using namespace std::chrono_literals;

// Ends when the stream does. `out` is written after each resumption, so the vector must outlive
// this coroutine.
Task<void> collect(AsyncStream<Edge> stream, std::vector<Edge>* out) {
    for (;;) {
        std::optional<Edge> edge = co_await stream.next();
        if (!edge) co_return;
        out->push_back(*edge);
    }
}

// `f` is the whole modifier state after the change, not just the key that moved: 0 means every
// modifier is up.
KeyEvent flags(std::int64_t code, std::uint64_t f) { return {KeyEventType::flagsChanged, code, f, MonotonicTime{1}}; }

class EditByVoiceMonitorTest : public ::testing::Test {
protected:
    // The collector is subscribed and run to its first wait before any test starts the monitor, so
    // no early edge is missed.
    void SetUp() override {
        monitor_ = std::make_unique<EditByVoiceMonitor>(EditChordText::defaultEditChord(), strand_, keyboard_);
        spawnDetached(scheduler_.main(), collect(monitor_->stream(), &received_));
        scheduler_.runUntilIdle();
    }
    // The order matters: stop, wait until the watcher and the thread are gone, destroy the
    // monitor, then run what is still queued while `received_` exists for the collector to write
    // to.
    void TearDown() override {
        run(monitor_->stop());
        EXPECT_TRUE(scheduler_.runUntil(
            [&] { return keyboard_->liveWatchers() == 0 && EditByVoiceMonitor::liveThreadCountForTesting() == 0; },
            10s));
        monitor_.reset();
        scheduler_.runUntilIdle();
    }
    // Runs a task on the main executor by stepping the scheduler, because nothing moves on a
    // manual scheduler unless the test drives it.
    template <class T>
    T run(Task<T> task) {
        auto handle = spawn(scheduler_.main(), std::move(task));
        EXPECT_TRUE(scheduler_.runUntil([&] { return handle.isFinished(); }, 10s));
        if constexpr (!std::is_void_v<T>) return *handle.finishedValue();
    }
    // Waits for exactly as many passed-on events as were posted, so an event the monitor swallowed
    // would fail the wait. Edges are read only after that.
    std::vector<Edge> feed(const std::vector<KeyEvent>& events) {
        const std::size_t before = keyboard_->passedOn().size();
        for (const auto& e : events) keyboard_->post(e);
        EXPECT_TRUE(scheduler_.runUntil([&] { return keyboard_->passedOn().size() == before + events.size(); }, 10s));
        return take();
    }
    // Each edge is handed out once: `consumed_` moves to the end, so a later call never sees it
    // again.
    std::vector<Edge> take() {
        scheduler_.runUntilIdle();
        std::vector<Edge> produced(received_.begin() + long(consumed_), received_.end());
        consumed_ = received_.size();
        return produced;
    }

    // Declared first because `strand_` is made from it, and so destroyed last, after everything
    // that may still refer to it.
    ManualScheduler scheduler_;
    SerialExecutor& strand_ = scheduler_.makeStrand();
    platform::ScopedLogCapture logs_;
    std::shared_ptr<platform::FakeKeyboard> keyboard_ = std::make_shared<platform::FakeKeyboard>();
    std::unique_ptr<EditByVoiceMonitor> monitor_;
    std::vector<Edge> received_;
    std::size_t consumed_ = 0;
};

TEST_F(EditByVoiceMonitorTest, TheHeldStateOfTheChordGivesEdges) {
    ASSERT_TRUE(run(monitor_->start()));
    EXPECT_EQ(feed({flags(63, F::secondaryFn)}), std::vector<Edge>{});
    // Caps lock is not part of the comparison: the second event leaves the chord held, so two
    // events give one down.
    EXPECT_EQ(feed({flags(56, F::secondaryFn | F::shift), flags(56, F::secondaryFn | F::shift | F::capsLock)}),
              std::vector<Edge>{Edge::down});
    // The match is exact. Adding command to fn and shift ends the hold, and letting command go
    // begins a new one with no other key moving.
    EXPECT_EQ(feed({flags(55, F::secondaryFn | F::shift | F::command)}), std::vector<Edge>{Edge::up});
    EXPECT_EQ(feed({flags(55, F::secondaryFn | F::shift)}), std::vector<Edge>{Edge::down});
    // An arrow key's event carries fn whatever is held.
    EXPECT_EQ(feed({flags(123, 0)}), std::vector<Edge>{});
    EXPECT_EQ(feed({flags(56, F::secondaryFn)}), std::vector<Edge>{Edge::up});
    // Typing is passed on and never an edge.
    EXPECT_EQ(feed({{KeyEventType::keyDown, 0, F::secondaryFn | F::shift, MonotonicTime{2}}}), std::vector<Edge>{});
    // The monitor only watches: the chord's own keys still reach the application.
    EXPECT_EQ(keyboard_->heldBack().size(), 0u);
    EXPECT_EQ(logs_->messages("EditByVoiceTap"),
              (std::vector<std::string>{"chord tap running, fn+shift", "chord down, fn+shift", "chord down, fn+shift"}))
        << "a release is not logged";
}

TEST_F(EditByVoiceMonitorTest, StoppingOrChangingTheChordWhileHeldReleasesIt) {
    ASSERT_TRUE(run(monitor_->start()));
    EXPECT_EQ(feed({flags(56, F::secondaryFn | F::shift)}), std::vector<Edge>{Edge::down});
    // No key moves here. The old chord's hold has to be closed by the update itself, or the
    // listener would wait for a release that the new chord can never give.
    run(monitor_->update(*EditChordText::parseModifierChord("ctrl+shift")));
    EXPECT_EQ(take(), std::vector<Edge>{Edge::up});
    EXPECT_TRUE(monitor_->isRunningForTesting());
    EXPECT_EQ(feed({flags(59, F::control | F::shift)}), std::vector<Edge>{Edge::down});
    run(monitor_->stop());
    EXPECT_EQ(take(), std::vector<Edge>{Edge::up});
    // Starting again begins with the chord let go.
    ASSERT_TRUE(run(monitor_->start()));
    EXPECT_EQ(feed({flags(59, F::control | F::shift)}), std::vector<Edge>{Edge::down});
    // The watch is lost without a call to stop, and the held chord must still be released. No
    // event is passed on in this case, so the wait is for the edge itself and not through `feed`.
    keyboard_->setWatcherEnabled(false);
    keyboard_->endSlice();
    EXPECT_TRUE(scheduler_.runUntil([&] { return received_.size() > consumed_; }, 10s));
    EXPECT_EQ(take(), std::vector<Edge>{Edge::up});
}

TEST_F(EditByVoiceMonitorTest, StartFailuresSayWhy) {
    keyboard_->setListenAccess({platform::ListenAccess::Status::denied, "not in the input group"});
    EXPECT_EQ(run(monitor_->start()), tl::unexpected(HotkeyMonitorError::permissionDenied()));
    EXPECT_EQ(logs_->messages("EditByVoiceTap"),
              std::vector<std::string>{"chord tap not started: Input Monitoring is not granted"});
    // Access is granted now, so the start gets past the permission check and fails at the next
    // step, with a different error.
    keyboard_->setListenAccess({platform::ListenAccess::Status::granted, ""});
    keyboard_->setWatcherCreationFails(true);
    EXPECT_EQ(run(monitor_->start()), tl::unexpected(HotkeyMonitorError::tapCreationFailed()));
    EXPECT_TRUE(run(monitor_->failureReason()).has_value());
    EXPECT_FALSE(monitor_->isRunningForTesting());
}

// Where the desktop binds the keys (a Wayland session's shortcuts portal),
// the keyboard is told the chord before each watch of it and the watch is
// the chord's own, never the trigger's; the hold the portal reports for the
// chord's shortcut is the chord held. A stopped watch lets the keys go.
TEST_F(EditByVoiceMonitorTest, TheKeyboardIsToldTheChordBeforeEachWatchAndThePortalsHoldIsTheChord) {
    ASSERT_TRUE(run(monitor_->start()));
    EXPECT_EQ(keyboard_->editChord(), "fn+shift");
    const TriggerDescriptor chord = *EditChordText::parseModifierChord("ctrl+shift");
    run(monitor_->update(chord));
    // The start makes the first watch and the update the second, so two entries show that each
    // watch already had its chord.
    EXPECT_EQ(keyboard_->editChordsAtWatches(), (std::vector<std::string>{"fn+shift", "ctrl+shift"}));
    EXPECT_TRUE(keyboard_->triggersAtWatches().empty());

    const platform::PortalShortcut shortcut = platform::PortalShortcut::editChord(chord);
    EXPECT_EQ(feed({flags(shortcut.keyCode, shortcut.flags)}), std::vector<Edge>{Edge::down});
    // The same key code with no flags is the end of the portal's hold.
    EXPECT_EQ(feed({flags(shortcut.keyCode, 0)}), std::vector<Edge>{Edge::up});
    run(monitor_->stop());
    EXPECT_EQ(keyboard_->editChord(), std::nullopt);
}

} // namespace
} // namespace quillotte
