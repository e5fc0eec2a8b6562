/*
 * Decides whether the set-up window opens unasked, and at which step. Storing an opener posts a
 * resume job, which does nothing until launch has finished; setLaunchFinished only raises the
 * flag, so a job that ran earlier has to be followed by another call to resumeSetupAfterLaunch.
 */
#include "ZudavavozIze/App/SetupResumption.h"

#include "ZudavavozIze/Settings/AppSettings.h"

namespace quillotte {

std::shared_ptr<SetupResumption> SetupResumption::make(Dependencies dependencies) {
    return std::shared_ptr<SetupResumption>(new SetupResumption(std::move(dependencies)));
}

SetupResumption::SetupResumption(Dependencies dependencies) : d_(std::move(dependencies)) {}

void SetupResumption::setSetupWindowOpener(std::function<void()> opener, bool isPreferred) {
    // Only a lower rank is turned away: a later preferred opener still replaces an earlier
    // preferred one.
    if (!isPreferred && hasPreferredOpener_) return;
    opener_ = std::move(opener);
    hasPreferredOpener_ = isPreferred;
    d_.main.post([weak = weak_from_this()] {
        if (auto self = weak.lock()) self->resumeSetupAfterLaunch();
    });
}

bool SetupResumption::openSetupWindow() const {
    if (!opener_) return false;
    opener_();
    return true;
}

std::optional<OnboardingStep> SetupResumption::setupStepNeededAfterLaunch() const {
    if (!d_.settings.hasCompletedOnboarding.get()) return std::nullopt;
    // With both grants missing the answer is inputMonitoring; accessibility is named only once
    // that one is held.
    if (!d_.permissions.hasInputMonitoring()) return OnboardingStep::inputMonitoring;
    if (!d_.permissions.isAccessibilityTrusted()) return OnboardingStep::accessibility;
    return std::nullopt;
}

void SetupResumption::openAndActivate() const {
    opener_();
    if (d_.activate) d_.activate();
}

void SetupResumption::resumeSetupAfterLaunch() {
    if (d_.runsUnderTestHost || !launchFinished_ || !opener_) return;
    const std::int64_t stored = d_.settings.pendingSetupStepAfterRestart.get();
    if (const auto step = onboardingStepFromStoredValue(stored)) {
        // Cleared before the window opens, so the step is used once and a second call goes on to
        // the checks below.
        d_.settings.pendingSetupStepAfterRestart = 0;
        shownThisLaunch_ = true;
        pendingOnboardingStep.set(step);
        log_.notice("setup resumes at step %{public}ld after a restart", static_cast<long>(stored));
        openAndActivate();
        return;
    }
    if (d_.settings.hasCompletedOnboarding.get()) {
        const auto step = setupStepNeededAfterLaunch();
        if (!step) return;
        pendingOnboardingStep.set(step);
        openAndActivate();
        return;
    }
    if (shownThisLaunch_) return;
    shownThisLaunch_ = true;
    openAndActivate();
}

} // namespace quillotte
