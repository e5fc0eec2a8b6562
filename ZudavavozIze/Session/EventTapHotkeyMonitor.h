#pragma once

#include "DictationCore/Concurrency/AsyncStream.h"
#include "DictationCore/Concurrency/Executor.h"
#include "DictationCore/Concurrency/UptimeClock.h"
#include "DictationCore/Hotkey/HotkeyMonitor.h"
#include "DictationCore/Hotkey/TriggerDescriptor.h"
#include "Platform/Input/KeyboardAccess.h"
#include "Platform/Log/Logger.h"

#include <functional>
#include <memory>

namespace quillotte {

class EventTapRunner;

// The trigger monitor: watches the whole keyboard on a thread of its own
// ("com.zop.quillotte.hotkey-tap") and reports the trigger's edges, other
// key presses and Escape as HotkeyEvents on one stream for its whole life.
// All timing (hold threshold, taps) is the coordinator's; events carry the
// key event's own time stamp.
//
// An actor: every operation hops to `executor`. The composition root starts
// it, rebuilds it after the machine wakes and updates it when the trigger
// settings change. A rebuild or stop while the trigger is held reports the
// trigger's release at that moment, so the session never keeps listening
// for a release that the new watch cannot see.
//
// On Linux the watch is listen-only (XInput2 raw events, evdev), so the
// trigger's own events are never held back; asked to, the monitor says so
// once in the log and watches only.
class EventTapHotkeyMonitor final : public HotkeyMonitor {
public:
    struct Dependencies {
        Executor& executor;
        std::shared_ptr<platform::KeyboardAccess> keyboard;
        // Whether the process may use the accessibility interface, needed to
        // hold back the trigger's own events.
        std::function<bool()> isAccessibilityTrusted;
        const UptimeClock& uptime;
    };

    EventTapHotkeyMonitor(TriggerDescriptor descriptor, bool wantsToSwallowTriggerEvent, Dependencies dependencies);
    ~EventTapHotkeyMonitor() override;

    Task<AsyncStream<HotkeyEvent>> events() override;
    Task<HotkeyMonitorAvailability> availability() override;
    // permissionDenied: the keyboard may not be read. tapCreationFailed: the
    // watch could not be made (no X server, no device). Starting a running
    // monitor does nothing.
    [[nodiscard]] Task<tl::expected<void, HotkeyMonitorError>> start() override;
    // Does not wait for the watch thread, and never finishes the stream.
    Task<void> stop() override;
    // A running monitor is stopped and started again; failures are logged.
    Task<void> rebuild();
    // Stores new settings and rebuilds when they differ from the current ones.
    Task<void> update(TriggerDescriptor descriptor, bool wantsToSwallowTriggerEvent);

    // The thread name the system shows (Linux keeps at most 15 characters).
    static constexpr const char* tapThreadName = "com.zop.quillotte.hotkey-tap";

private:
    tl::expected<void, HotkeyMonitorError> startHere();
    void stopHere();

    // Made once, unbounded: no event is ever dropped. The producer end is
    // only handed to each runner.
    AsyncStream<HotkeyEvent>::Parts stream_;
    platform::Logger log_;
    TriggerDescriptor descriptor_;
    bool wantsToSwallowTriggerEvent_;
    std::shared_ptr<EventTapRunner> runner_;
    Dependencies dependencies_;
    bool toldListenOnly_ = false;
};

} // namespace quillotte
