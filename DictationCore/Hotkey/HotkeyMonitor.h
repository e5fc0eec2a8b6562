#pragma once

#include "DictationCore/Concurrency/AsyncStream.h"
#include "DictationCore/Concurrency/Task.h"
#include "DictationCore/Hotkey/HotkeyMonitorAvailability.h"
#include "DictationCore/Hotkey/HotkeyMonitorError.h"
#include "DictationCore/Session/HotkeyEvent.h"

#include <tl/expected.hpp>

namespace quillotte {

// Watches the keyboard system-wide and reports the trigger's edges, other
// key presses and cancel requests. Created stopped, with its event stream
// already open; start and stop (and rebuilding after wake or a trigger
// change) never close the stream.
class HotkeyMonitor {
public:
    virtual ~HotkeyMonitor() = default;

    // The one event stream of the monitor's life, unbounded so that no event
    // is dropped while the consumer is busy. It has one consumer, the session
    // coordinator, which keeps reading it across stop and start.
    virtual Task<AsyncStream<HotkeyEvent>> events() = 0;

    virtual Task<HotkeyMonitorAvailability> availability() = 0;

    // Installs the keyboard watch; events flow from then on.
    // permissionDenied: the process may not listen to keyboard events.
    // tapCreationFailed: the watch could not be created.
    [[nodiscard]] virtual Task<tl::expected<void, HotkeyMonitorError>> start() = 0;

    // Removes the watch; no more events until the next start.
    virtual Task<void> stop() = 0;
};

} // namespace quillotte
