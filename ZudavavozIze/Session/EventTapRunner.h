#pragma once

#include "DictationCore/Concurrency/AsyncStream.h"
#include "DictationCore/Concurrency/UptimeClock.h"
#include "DictationCore/Hotkey/TriggerDescriptor.h"
#include "DictationCore/Session/HotkeyEvent.h"
#include "Platform/Input/KeyWatcher.h"
#include "Platform/Log/Logger.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

namespace quillotte {

// One running watch of the trigger monitor: the watcher, the thread that
// drives it and the rules that turn key events into HotkeyEvents. Shared by
// the monitor and the thread, which holds it until its body returns.
class EventTapRunner : public std::enable_shared_from_this<EventTapRunner> {
public:
    EventTapRunner(TriggerDescriptor descriptor, bool swallowsTriggerEvent,
                   AsyncStream<HotkeyEvent>::Continuation continuation, std::unique_ptr<platform::KeyWatcher> watcher,
                   const UptimeClock& uptime);

    // Starts the detached thread; false when no thread could be made.
    bool start();
    // Sets the stop request and wakes the thread; never waits for it. When
    // the trigger is down, its release is reported now.
    void stop();

    // One key event, on the watch thread: true passes it on.
    bool handle(const platform::KeyEvent& event);

    std::int64_t reEnableCountForTesting() const;
    // Watch threads whose body has not yet returned and let go of its runner.
    // Tests wait for 0 before they tear down what the threads refer to.
    static int liveThreadCountForTesting();

private:
    struct Control {
        bool stopRequested = false;
        std::int64_t reEnableCount = 0;
        bool isEnabled = false;
        bool threadRunning = false;
        // Whether a trigger-down was reported and not yet its trigger-up.
        // Kept with the stop request so that stop and the watch thread agree
        // on the last edge either of them reports.
        bool triggerIsDown = false;
    };

    void threadBody();

    const TriggerDescriptor descriptor_;
    const bool swallowsTriggerEvent_;
    // Taken away by stop(): the stream must never end on the watch thread,
    // whose last hold on it could outlive the executor its reader resumes on.
    AsyncStream<HotkeyEvent>::Continuation continuation_;
    const platform::Logger log_;
    const UptimeClock& uptime_;
    mutable std::mutex mutex_;
    Control control_;
    // Used by the thread; wake() also by stop, under the mutex while the
    // thread runs.
    std::unique_ptr<platform::KeyWatcher> watcher_;
};

} // namespace quillotte
