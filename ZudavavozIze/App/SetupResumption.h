#pragma once

#include "DictationCore/Concurrency/MainExecutor.h"
#include "DictationCore/Concurrency/Observable.h"
#include "Platform/Log/Logger.h"
#include "ZudavavozIze/Onboarding/OnboardingStep.h"
#include "ZudavavozIze/Permissions/PermissionProbe.h"

#include <functional>
#include <memory>
#include <optional>

namespace quillotte {

class AppSettings;

// When the set-up window comes up on its own: once per launch until set-up
// is completed, at the step a restart was asked for, and at the grant a
// completed set-up has lost since. Holds the one opener of the window (the
// tray's and the menus' links go to it too). Main executor only.
class SetupResumption final : public std::enable_shared_from_this<SetupResumption> {
public:
    struct Dependencies {
        MainExecutor& main;
        // Both outlive this object.
        AppSettings& settings;
        PermissionProbe& permissions;
        // Brings the application to the front; none: nothing to do.
        std::function<void()> activate;
        // A test or screenshot run: the window never comes up on its own.
        bool runsUnderTestHost = false;
    };

    static std::shared_ptr<SetupResumption> make(Dependencies dependencies);
    SetupResumption(const SetupResumption&) = delete;
    SetupResumption& operator=(const SetupResumption&) = delete;

    // A preferred opener is never replaced by one that is not. Resumes set-up
    // in a later job.
    void setSetupWindowOpener(std::function<void()> opener, bool isPreferred);
    // Opens the set-up window; false when there is no opener yet.
    bool openSetupWindow() const;
    // The application delegate's launch work has been done.
    void setLaunchFinished() { launchFinished_ = true; }
    void resumeSetupAfterLaunch();
    std::optional<OnboardingStep> setupStepNeededAfterLaunch() const;

    // The step the set-up window opens at next; none: where it would.
    Observable<std::optional<OnboardingStep>> pendingOnboardingStep;

private:
    explicit SetupResumption(Dependencies dependencies);
    void openAndActivate() const;

    Dependencies d_;
    platform::Logger log_{"Environment"};
    std::function<void()> opener_;
    bool hasPreferredOpener_ = false;
    bool launchFinished_ = false;
    bool shownThisLaunch_ = false;
};

} // namespace quillotte
