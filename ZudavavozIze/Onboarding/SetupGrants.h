#pragma once

#include "DictationCore/Concurrency/Observable.h"
#include "DictationCore/Concurrency/Task.h"
#include "ZudavavozIze/Onboarding/OnboardingStep.h"
#include "ZudavavozIze/Onboarding/PermissionState.h"

#include <optional>

namespace quillotte {

// The rights the set-up window shows, as one value.
struct SetupGrantsState {
    PermissionState microphone = PermissionState::notDetermined;
    PermissionState inputMonitoring = PermissionState::notDetermined;
    // Never denied: granted or not determined.
    PermissionState accessibility = PermissionState::notDetermined;
    // Accessibility is on, but this process cannot post key events until it
    // is started again.
    bool needsRestartToType = false;
    // The step whose grant has not arrived after the settings were opened.
    std::optional<OnboardingStep> stuckStep;

    // The grant a step waits for; not determined for the steps without one.
    PermissionState grantState(OnboardingStep step) const;
    bool isGranted(OnboardingStep step) const { return grantState(step) == PermissionState::granted; }

    friend bool operator==(const SetupGrantsState&, const SetupGrantsState&) = default;
};

// What the set-up window asks of the permission probe: the rights, kept up
// to date while a step is on screen, and the requests of each step. The
// probe never opens the desktop's settings itself; the caller opens the page
// and then says so with sentToSystemSettings. Main executor only.
class SetupGrants {
public:
    virtual ~SetupGrants() = default;

    // Tells observers only when a right really changed.
    Observable<SetupGrantsState> state;

    // A permission step of the set-up window is on screen (or has left):
    // the probe polls while one is.
    virtual void setStepOnScreen(bool isOnScreen) = 0;
    // Asks for the microphone; ends once the answer is in `state`.
    virtual Task<void> requestMicrophone() = 0;
    // The desktop's answer to the request.
    virtual bool requestInputMonitoring() = 0;
    // Whether Accessibility is now held; asks only with Input Monitoring held.
    virtual bool requestAccessibility() = 0;
    // Whether key events can be posted afterwards.
    virtual bool requestPostEvents() = 0;
    // The settings were just opened for the step: poll for 30 s, and mark
    // the step stuck when its grant does not arrive.
    virtual void sentToSystemSettings(OnboardingStep step) = 0;
};

} // namespace quillotte
