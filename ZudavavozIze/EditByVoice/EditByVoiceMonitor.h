#pragma once

#include "DictationCore/Concurrency/AsyncStream.h"
#include "DictationCore/Concurrency/Executor.h"
#include "DictationCore/Concurrency/Task.h"
#include "DictationCore/Hotkey/HotkeyMonitorError.h"
#include "DictationCore/Hotkey/TriggerDescriptor.h"
#include "DictationCore/Support/Enumeration.h"
#include "Platform/Input/KeyboardAccess.h"
#include "Platform/Log/Logger.h"

#include <tl/expected.hpp>

#include <array>
#include <memory>
#include <optional>
#include <string>

namespace quillotte {

class ChordTapRunner;

// Watches the modifier keys system-wide, on a thread of its own
// ("com.zop.quillotte.edit-chord-tap"), and reports when the edit chord
// starts and stops being held. Listen-only: it never holds back a key, and it
// looks at nothing but modifier changes. One stream of edges for the
// monitor's whole life, keeping the newest 8.
//
// A stop, a restart or a new chord while the chord is held reports its
// release at that moment, and so does a watch that went away under it: the
// attempt that is listening must never wait for a release nobody can see.
//
// An actor: every operation hops to `executor`.
class EditByVoiceMonitor final {
public:
    enum class Edge { down, up };

    EditByVoiceMonitor(TriggerDescriptor descriptor, Executor& executor,
                       std::shared_ptr<platform::KeyboardAccess> keyboard);
    ~EditByVoiceMonitor();

    const AsyncStream<Edge>& stream() const { return stream_.stream; }

    // permissionDenied: the keyboard may not be read. tapCreationFailed: no
    // watch could be made; failureReason() then says why.
    [[nodiscard]] Task<tl::expected<void, HotkeyMonitorError>> start();
    Task<void> stop();
    // A running tap is restarted for the new chord; a failure is dropped.
    Task<void> update(TriggerDescriptor descriptor);
    // Stop, then start; a failure is logged.
    Task<void> restart();
    // Why the last start could not make a watch.
    Task<std::optional<std::string>> failureReason();

    bool isRunningForTesting() const { return runner_ != nullptr; }
    static int liveThreadCountForTesting();

private:
    tl::expected<void, HotkeyMonitorError> startHere();
    void stopHere();

    AsyncStream<Edge>::Parts stream_;
    TriggerDescriptor descriptor_;
    Executor& executor_;
    std::shared_ptr<platform::KeyboardAccess> keyboard_;
    std::shared_ptr<ChordTapRunner> runner_;
    std::optional<std::string> failureReason_;
    platform::Logger log_{"EditByVoiceTap"};
};

template <>
struct EnumTable<EditByVoiceMonitor::Edge> {
    static constexpr std::array entries{EnumEntry{EditByVoiceMonitor::Edge::down, "down"},
                                        EnumEntry{EditByVoiceMonitor::Edge::up, "up"}};
};

} // namespace quillotte
