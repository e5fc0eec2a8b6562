#pragma once

#include "DictationCore/Concurrency/ContinuousClock.h"
#include "DictationCore/Concurrency/MainExecutor.h"
#include "DictationCore/Concurrency/Observable.h"
#include "DictationCore/Concurrency/Task.h"
#include "DictationCore/Concurrency/TaskHandle.h"
#include "DictationCore/Hotkey/HotkeyMonitorAvailability.h"
#include "Platform/Log/Logger.h"
#include "Platform/Workspace/WakeNotifier.h"
#include "ZudavavozIze/Permissions/PermissionProbe.h"
#include "ZudavavozIze/Session/EventTapHotkeyMonitor.h"

#include <memory>
#include <optional>
#include <string>

namespace quillotte {

class AppSettings;

// Keeps the trigger monitor running and says what stands in its way: starts
// it, watches for the grants it lacks (Input Monitoring for the key watch,
// the post-event right for typing into other applications) and starts it
// again once they arrive, rebuilds it after a wake, and follows the trigger
// settings. Main executor only; the watchers hold it weakly and end quietly
// once it is gone.
class TriggerControl final : public std::enable_shared_from_this<TriggerControl> {
public:
    struct Dependencies {
        MainExecutor& main;
        ContinuousClock& continuousClock;
        // Both outlive this object.
        AppSettings& settings;
        PermissionProbe& permissions;
        std::shared_ptr<EventTapHotkeyMonitor> monitor;
        // None: wake from sleep is not noticed.
        std::shared_ptr<platform::WakeNotifier> wake;
    };

    static std::shared_ptr<TriggerControl> make(Dependencies dependencies);
    TriggerControl(const TriggerControl&) = delete;
    TriggerControl& operator=(const TriggerControl&) = delete;

    void startTrigger();
    void checkPostEventRight();
    void confirmPostEventRight();
    void watchInputMonitoringGrant();
    // Notices each wake of the machine from now on.
    void observeWake();
    // The machine woke up.
    void handleWake();
    // Hands the monitor the trigger settings.
    void applySettings();
    // The hint for the current trigger and problem.
    std::string triggerHint() const;

    // Absent: nothing is wrong.
    Observable<std::optional<HotkeyMonitorAvailability>> hotkeyProblem;
    Observable<bool> isObservingWake{false};
    Observable<std::optional<TaskHandle<void>>> grantWatcher;
    Observable<std::optional<TaskHandle<void>>> postEventWatcher;
    Observable<bool> didAskForAccessibility{false};

private:
    explicit TriggerControl(Dependencies dependencies);
    using Weak = std::weak_ptr<TriggerControl>;
    static Task<void> triggerStart(Weak weak, std::shared_ptr<EventTapHotkeyMonitor> monitor);
    static Task<void> postEventWatch(Weak weak, ContinuousClock* clock);
    static Task<void> inputMonitoringWatch(Weak weak, ContinuousClock* clock);

    Dependencies d_;
    platform::Logger log_{"Environment"};
};

} // namespace quillotte
