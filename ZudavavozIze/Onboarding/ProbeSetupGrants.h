#pragma once

#include "DictationCore/Concurrency/BlockingPool.h"
#include "DictationCore/Concurrency/ContinuousClock.h"
#include "DictationCore/Concurrency/Executor.h"
#include "DictationCore/Concurrency/Instant.h"
#include "DictationCore/Concurrency/TaskHandle.h"
#include "Platform/Log/Logger.h"
#include "ZudavavozIze/App/PermissionProbe.h"
#include "ZudavavozIze/Onboarding/MicrophoneAccess.h"
#include "ZudavavozIze/Onboarding/SetupGrants.h"

#include <array>
#include <memory>
#include <optional>

namespace quillotte {

// The set-up window's view of the rights, over the application's permission
// probe (Input Monitoring, Accessibility, posting keys) and the sound server
// (the microphone). The rights are read again every 0.5 s while a set-up
// step is on screen, and for 30 s after the settings were opened for a step
// or the application became active; the microphone is asked on the blocking
// pool, since a hung sound server answers only at its time limit. A step is
// stuck when the user has been back for 3 s and its grant is still missing.
//
// Main executor only; the poll task holds it weakly.
class ProbeSetupGrants final : public SetupGrants, public std::enable_shared_from_this<ProbeSetupGrants> {
public:
    struct Services {
        Executor* main = nullptr;
        ContinuousClock* clock = nullptr;
        BlockingPool* blocking = nullptr;
        PermissionProbe* probe = nullptr;
        std::shared_ptr<MicrophoneAccess> microphone;
    };
    static constexpr Duration pollInterval = milliseconds(500);
    static constexpr Duration pollWindow = seconds(30);
    static constexpr Duration stuckAfter = seconds(3);

    static std::shared_ptr<ProbeSetupGrants> make(Services services);

    void setStepOnScreen(bool isOnScreen) override;
    Task<void> requestMicrophone() override;
    bool requestInputMonitoring() override;
    bool requestAccessibility() override;
    bool requestPostEvents() override;
    void sentToSystemSettings(OnboardingStep step) override;

    // Reads every right (the microphone as last asked) and updates `state`.
    void refresh();
    void appDidBecomeActive();
    bool shouldPoll() const;
    void updatePolling();
    bool isPolling() const { return pollTask_.has_value(); }

private:
    explicit ProbeSetupGrants(Services services) : services_(std::move(services)) {}
    void logGrantsIfChanged(const SetupGrantsState& s);
    std::optional<OnboardingStep> stuckStepFor(const SetupGrantsState& s) const;
    using Weak = std::weak_ptr<ProbeSetupGrants>;
    static Task<void> poll(Weak weak, ContinuousClock* clock);
    // Asks the sound server again, then refreshes.
    static Task<void> askMicrophone(Weak weak);

    Services services_;
    platform::Logger log_{"Permissions"};
    PermissionState microphone_ = PermissionState::notDetermined;
    bool hasRequestedInputMonitoring_ = false;
    bool isStepOnScreen_ = false;
    std::optional<Instant> activePollDeadline_;
    std::optional<OnboardingStep> awaitedStep_;
    std::optional<Instant> becameActiveAt_;
    std::optional<TaskHandle<void>> pollTask_;
    std::optional<std::array<PermissionState, 3>> loggedStates_;
    std::optional<bool> loggedRestartNeed_;
};

} // namespace quillotte
