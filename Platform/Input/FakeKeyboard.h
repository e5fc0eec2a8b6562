#pragma once

#include "Platform/Input/KeyboardAccess.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace quillotte::platform {

// The keyboard of tests. Events the test posts are handed out by the
// current watcher's runSlice on its owner's thread; a slice ends only when
// events are there, on wake(), or when the test ends it (endSlice, which only the newest watcher takes), never by
// real time. Thread-safe.
class FakeKeyboard final : public KeyboardAccess {
public:
    ListenAccess listenAccess() override;
    [[nodiscard]] tl::expected<std::unique_ptr<KeyWatcher>, std::string> makeWatcher() override;
    void setTrigger(const TriggerDescriptor& trigger) override;
    void setEditChord(const std::optional<TriggerDescriptor>& chord) override;
    // A watcher like makeWatcher's, counted apart.
    [[nodiscard]] tl::expected<std::unique_ptr<KeyWatcher>, std::string> makeEditChordWatcher() override;

    void setListenAccess(ListenAccess access);
    void setWatcherCreationFails(bool fails);
    void setCanSwallow(bool canSwallow);

    // Delivered by the newest watcher.
    void post(KeyEvent event);
    // Ends one waiting slice as if its time ran out.
    void endSlice();
    // The newest watcher stops working (as a lost connection) or works again.
    void setWatcherEnabled(bool enabled);
    // Whether enable() on a disabled watcher succeeds.
    void setEnableSucceeds(bool succeeds);

    std::size_t watchersMade() const;
    // Watchers made and not yet destroyed.
    std::size_t liveWatchers() const;
    std::size_t enableCalls() const;
    std::size_t slicesRun() const;
    std::size_t wakeCalls() const;
    // The watchers' maskLoneModifier calls.
    std::size_t masksPosted() const;
    // The events a handler held back, in order.
    std::vector<KeyEvent> heldBack() const;
    std::vector<KeyEvent> passedOn() const;
    // The name of the trigger last told when each watcher was made ("" when
    // none was).
    std::vector<std::string> triggersAtWatches() const;
    // The name of the edit chord last told when each edit chord watcher was
    // made ("" when none was, or none was told since).
    std::vector<std::string> editChordsAtWatches() const;
    // The edit chord told last (none: none, or none told).
    std::optional<std::string> editChord() const;

private:
    class Watcher;
    struct State {
        mutable std::mutex mutex;
        std::condition_variable changed;
        ListenAccess access{ListenAccess::Status::granted, ""};
        bool creationFails = false;
        bool canSwallow = true;
        bool enableSucceeds = true;
        std::deque<KeyEvent> queue;
        std::size_t sliceEnds = 0;
        std::size_t generation = 0; // of the newest watcher
        bool newestEnabled = true;
        std::size_t liveWatchers = 0;
        std::size_t watchersMade = 0, enableCalls = 0, slicesRun = 0, wakeCalls = 0;
        std::size_t masksPosted = 0;
        std::vector<KeyEvent> heldBack, passedOn;
        std::string trigger;
        std::vector<std::string> triggersAtWatches;
        std::optional<std::string> editChord;
        std::vector<std::string> editChordsAtWatches;
    };
    // Under the state's mutex.
    std::unique_ptr<KeyWatcher> newWatcher();

    std::shared_ptr<State> state_ = std::make_shared<State>();
};

} // namespace quillotte::platform
