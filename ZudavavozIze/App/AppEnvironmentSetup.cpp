/*
 * Decides whether the set-up window opens by itself after launch, and at which step. Registering
 * an opener posts resumeSetupAfterLaunch, which tries a step stored before a restart first, then a
 * grant still lacking, then a set-up never completed.
 */
#include "ZudavavozIze/App/AppEnvironment.h"

#include "ZudavavozIze/Settings/AppSettings.h"

namespace quillotte {

void AppEnvironment::setSetupWindowOpener(std::function<void()> opener, bool isPreferred) {
    // Once a preferred opener is in, only another preferred one can replace it.
    if (!isPreferred && hasPreferredSetupWindowOpener) return;
    setupWindowOpener = std::move(opener);
    hasPreferredSetupWindowOpener = isPreferred;
    Weak weak = weak_from_this();
    services_.main->post([weak] {
        if (auto self = weak.lock()) self->resumeSetupAfterLaunch();
    });
}

// Input monitoring comes before accessibility; with both lacking, the first is returned.
std::optional<OnboardingStep> AppEnvironment::setupStepNeededAfterLaunch() const {
    if (!settings_.hasCompletedOnboarding.get()) return std::nullopt;
    if (!permissions_->hasInputMonitoring()) return OnboardingStep::inputMonitoring;
    if (!permissions_->isAccessibilityTrusted()) return OnboardingStep::accessibility;
    return std::nullopt;
}

void AppEnvironment::resumeSetupAfterLaunch() {
    if (services_.runsUnderTestHost || !launchFinished_ || !setupWindowOpener) return;
    const std::int64_t stored = settings_.pendingSetupStepAfterRestart.get();
    if (const auto step = onboardingStepFromStoredValue(stored)) {
        // Cleared before the window opens, so the step is resumed once and not at each later
        // check.
        settings_.pendingSetupStepAfterRestart = 0;
        setupWindowShownThisLaunch_ = true;
        pendingOnboardingStep.set(step);
        log_.notice("setup resumes at step %{public}ld after a restart", static_cast<long>(stored));
        setupWindowOpener();
        if (services_.activate) services_.activate();
        return;
    }
    if (settings_.hasCompletedOnboarding.get()) {
        const auto step = setupStepNeededAfterLaunch();
        if (!step) return;
        pendingOnboardingStep.set(step);
        setupWindowOpener();
        if (services_.activate) services_.activate();
        return;
    }
    // An uncompleted set-up opens the window at most once per launch.
    if (setupWindowShownThisLaunch_) return;
    setupWindowShownThisLaunch_ = true;
    setupWindowOpener();
    if (services_.activate) services_.activate();
}

} // namespace quillotte
