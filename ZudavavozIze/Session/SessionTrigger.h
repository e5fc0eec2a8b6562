#pragma once

#include "DictationCore/Concurrency/ContinuousClock.h"
#include "DictationCore/Concurrency/MainExecutor.h"
#include "DictationCore/Concurrency/MonotonicTime.h"
#include "DictationCore/Concurrency/Observable.h"
#include "DictationCore/Concurrency/TaskField.h"
#include "DictationCore/Concurrency/UptimeClock.h"
#include "DictationCore/Hotkey/HotkeyMonitor.h"
#include "DictationCore/Session/HotkeyEvent.h"
#include "DictationCore/Session/HotkeyState.h"
#include "Platform/Log/Logger.h"
#include "ZudavavozIze/Session/SessionTriggerListener.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace quillotte {

class AppSettings;

// The trigger key's side of a dictation: the key state through the hotkey
// reducer, the hold timer, taps and the hands-free lock with its time cap.
// Owned by the coordinator, which it tells what the key did; its tasks hold
// it through the handle given to attach(), which keeps the owner alive while
// they run. Main executor only.
class SessionTrigger {
public:
    struct Collaborators {
        MainExecutor& main;
        ContinuousClock* continuousClock;
        UptimeClock* uptimeClock;
        AppSettings& settings;
        std::shared_ptr<HotkeyMonitor> hotkeyMonitor;
    };

    SessionTrigger(Collaborators collaborators, SessionTriggerListener& listener);
    SessionTrigger(const SessionTrigger&) = delete;
    SessionTrigger& operator=(const SessionTrigger&) = delete;
    void attach(std::weak_ptr<SessionTrigger> self) { self_ = std::move(self); }

    // Starts reading the key monitor's events, once.
    void start();
    void reduce(const HotkeyEvent& event);
    // Locks a hands-free session open from a double tap or a control.
    void lockHandsFree(MonotonicTime at);
    // The session is over: a hands-free lock goes with it.
    void sessionEnded();
    MonotonicTime now() const { return uptimeClock_->now(); }

    const HotkeyState& state() const { return state_.get(); }
    bool isLocked() const { return isLocked_.get(); }
    std::optional<MonotonicTime> lastTapAt() const { return lastTapAt_.get(); }

private:
    using Weak = std::weak_ptr<SessionTrigger>;

    void armHoldTimer(MonotonicTime deadline);
    void registerTap(MonotonicTime at);
    void armLockCap();
    static Task<void> eventLoop(Weak weak, std::shared_ptr<HotkeyMonitor> monitor);
    static Task<void> holdTimer(Weak weak, ContinuousClock* clock, Duration wait);
    static Task<void> lockCap(Weak weak, ContinuousClock* clock, std::int64_t minutes);

    MainExecutor& main_;
    ContinuousClock* continuousClock_;
    UptimeClock* uptimeClock_;
    AppSettings& settings_;
    const std::shared_ptr<HotkeyMonitor> hotkeyMonitor_;
    SessionTriggerListener& listener_;
    Weak self_;
    const platform::Logger log_{"Coordinator"};

    Observable<HotkeyState> state_{HotkeyState::idle()};
    Observable<std::optional<MonotonicTime>> lastTapAt_;
    Observable<bool> isLocked_{false};
    TaskField<void> holdTimerTask_;
    TaskField<void> lockCapTask_;
    TaskField<void> eventTask_;
};

} // namespace quillotte
