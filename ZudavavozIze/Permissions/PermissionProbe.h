#pragma once

#include "DictationCore/Concurrency/ContinuousClock.h"
#include "DictationCore/Concurrency/Executor.h"
#include "DictationCore/Concurrency/Observable.h"
#include "DictationCore/Concurrency/Task.h"
#include "DictationCore/Concurrency/TaskHandle.h"
#include "DictationCore/Support/Enumeration.h"
#include "Platform/Log/Logger.h"
#include "Platform/Permissions/PermissionGrants.h"
#include "ZudavavozIze/Onboarding/OnboardingStep.h"
#include "ZudavavozIze/Onboarding/PermissionState.h"

#include <array>
#include <memory>
#include <optional>

namespace quillotte {

// What the fn/Globe key is set to do.
enum class GlobeKeyAction { doNothing, changeInputSource, showEmojiAndSymbols, startDictation, unknown };

template <>
struct EnumTable<GlobeKeyAction> {
    static constexpr std::array entries{EnumEntry{GlobeKeyAction::doNothing, "doNothing"},
                                        EnumEntry{GlobeKeyAction::changeInputSource, "changeInputSource"},
                                        EnumEntry{GlobeKeyAction::showEmojiAndSymbols, "showEmojiAndSymbols"},
                                        EnumEntry{GlobeKeyAction::startDictation, "startDictation"},
                                        EnumEntry{GlobeKeyAction::unknown, "unknown"}};
};

// The one place that reads the four rights a dictation needs (the
// microphone, Input Monitoring, Accessibility, posting keys), asks for them
// and watches them change while the user is away in the desktop's
// settings: it re-reads them every 0.5 s while a set-up step is on screen
// and for 30 s after the settings were opened for a step or the
// application became active, and names the step whose grant has not
// arrived 3 s after the user came back. Accessibility counts only with
// Input Monitoring held. It never opens the settings itself: the caller
// opens the page and then tells it with sentToSystemSettings. Main executor
// only; made with make() so its poll can hold it weakly. The poll reads the
// rights on `reader` (the microphone's answer is a round trip to the sound
// server, which can hang for seconds) and sets them back on the main
// executor, so a set-up step on screen never waits for the server.
class PermissionProbe : public std::enable_shared_from_this<PermissionProbe> {
public:
    static constexpr Duration pollInterval = milliseconds(500);
    static constexpr Duration pollWindow = seconds(30);
    static constexpr Duration stuckAfter = seconds(3);

    // Reads every right once.
    static std::shared_ptr<PermissionProbe> make(std::shared_ptr<platform::PermissionGrants> grants,
                                                 ContinuousClock& clock, Executor& main, Executor& reader);
    ~PermissionProbe();

    Observable<PermissionState> microphone{PermissionState::notDetermined};
    Observable<PermissionState> inputMonitoring{PermissionState::notDetermined};
    Observable<PermissionState> accessibility{PermissionState::notDetermined};
    Observable<bool> needsRestartToType{false};
    Observable<GlobeKeyAction> globeKeyAction{GlobeKeyAction::unknown};
    Observable<std::optional<OnboardingStep>> stuckStep;
    // What the session offers (the trigger's road, writing, typing,
    // pasting), read with the rights; none where the grants do not say.
    Observable<std::optional<platform::SessionAbilities>> sessionAbilities;
    // Written by the set-up window when a permission step comes on screen
    // or leaves it; it calls updatePolling after each write.
    bool isStepOnScreen = false;

    // Reads every right now, on the caller's thread (the composition root's
    // checks); the poll, the microphone request and a return to the
    // application read on the reader instead.
    void refresh();
    // The same reading taken on the reader, for views that must not wait.
    void refreshInBackground();
    Task<void> requestMicrophone();
    bool requestInputMonitoring();
    bool requestAccessibility();
    bool requestPostEvents();
    void sentToSystemSettings(OnboardingStep step);
    // The application became the active one.
    void appDidBecomeActive();
    void updatePolling();
    bool shouldPoll() const;
    bool isPolling() const { return pollTask_.has_value(); }
    PermissionState grantState(OnboardingStep step) const;
    bool isGranted(OnboardingStep step) const { return grantState(step) == PermissionState::granted; }
    static GlobeKeyAction globeKeyActionOf(std::optional<std::int64_t> stored);

    // Live answers, read now (the composition root's checks).
    bool hasInputMonitoring() const { return grants_->preflightListenEventAccess(); }
    bool isAccessibilityTrusted() const { return hasInputMonitoring() && grants_->isProcessTrusted(false); }
    bool hasPostEventAccess() const { return grants_->preflightPostEventAccess(); }
    // Tells the user how to switch accessibility on (there is no dialog).
    void promptForAccessibility() const { grants_->isProcessTrusted(true); }

private:
    // One reading of every right, taken wherever it is safe to wait.
    struct Reading {
        platform::MicrophoneAuthorization microphone = platform::MicrophoneAuthorization::notDetermined;
        bool listen = false;
        bool trusted = false;
        bool post = false;
        bool postNeedsNewLogin = false;
        std::optional<std::int64_t> globeKeyUsage;
        std::optional<platform::SessionAbilities> session;
    };
    static Reading read(platform::PermissionGrants& grants);
    void apply(const Reading& reading);

    PermissionProbe(std::shared_ptr<platform::PermissionGrants> grants, ContinuousClock& clock, Executor& main,
                    Executor& reader)
        : grants_(std::move(grants)), clock_(clock), main_(main), reader_(reader) {}
    void logGrantsIfChanged();
    void logSessionIfChanged();
    void updateStuckStep();
    static Task<void> refreshOffMain(std::weak_ptr<PermissionProbe> weak, Executor* reader,
                                     std::shared_ptr<platform::PermissionGrants> grants);
    static Task<void> poll(std::weak_ptr<PermissionProbe> weak, ContinuousClock* clock, Executor* reader,
                           std::shared_ptr<platform::PermissionGrants> grants);

    std::shared_ptr<platform::PermissionGrants> grants_;
    ContinuousClock& clock_;
    Executor& main_;
    Executor& reader_;
    platform::Logger log_{"Permissions"};
    std::optional<TaskHandle<void>> pollTask_;
    bool hasRequestedInputMonitoring_ = false;
    std::optional<Instant> activePollDeadline_;
    std::optional<OnboardingStep> awaitedStep_;
    std::optional<Instant> becameActiveAt_;
    std::optional<std::array<PermissionState, 3>> loggedStates_;
    std::optional<bool> loggedRestartNeed_;
    std::optional<platform::SessionAbilities> loggedSession_;
};

} // namespace quillotte
