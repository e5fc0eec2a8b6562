/*
 * Tracks the rights the set-up steps ask for and publishes them as one state. refresh() reads the
 * probe, adds the last microphone answer and decides whether the awaited step is stuck. The
 * microphone is checked on a blocking pool, and its answer calls refresh() in turn. A single
 * polling task repeats that check while a step is on screen or a time window is open, which
 * sentToSystemSettings() and appDidBecomeActive() extend.
 */
#include "ZudavavozIze/Onboarding/ProbeSetupGrants.h"

#include "DictationCore/Concurrency/Cancellation.h"
#include "DictationCore/Concurrency/RunBlocking.h"
#include "DictationCore/Concurrency/Sleep.h"
#include "DictationCore/Concurrency/Spawn.h"
#include "ZudavavozIze/Onboarding/SetupFlow.h"

namespace quillotte {

// weak_from_this() needs a shared_ptr that owns the object, so creation goes through here. The
// first refresh() does not ask for the microphone; that value changes when askMicrophone() has its
// answer.
std::shared_ptr<ProbeSetupGrants> ProbeSetupGrants::make(Services services) {
    std::shared_ptr<ProbeSetupGrants> grants(new ProbeSetupGrants(std::move(services)));
    grants->refresh();
    return grants;
}

void ProbeSetupGrants::refresh() {
    PermissionProbe& probe = *services_.probe;
    SetupGrantsState s;
    s.microphone = microphone_;
    // The probe says just yes or no. A missing right counts as notDetermined until
    // requestInputMonitoring() has run once, and as denied after that.
    if (probe.hasInputMonitoring())
        s.inputMonitoring = PermissionState::granted;
    else
        s.inputMonitoring = hasRequestedInputMonitoring_ ? PermissionState::denied : PermissionState::notDetermined;
    // Counted only together with Input Monitoring.
    s.accessibility = probe.isAccessibilityTrusted() ? PermissionState::granted : PermissionState::notDetermined;
    // The right is there, but this process still cannot post events.
    s.needsRestartToType = s.accessibility == PermissionState::granted && !probe.hasPostEventAccess();
    // The former stuck step is carried over so that the comparison below logs a step when it
    // becomes stuck, not at each poll.
    s.stuckStep = state.get().stuckStep;
    logGrantsIfChanged(s);
    const std::optional<OnboardingStep> stuck = stuckStepFor(s);
    if (stuck && stuck != s.stuckStep)
        log_.info("grant not arriving after System Settings: step=%{public}ld granted=%{bool,public}d",
                  static_cast<long>(rawValue(*stuck)), s.isGranted(*stuck));
    s.stuckStep = stuck;
    state.set(s);
}

std::optional<OnboardingStep> ProbeSetupGrants::stuckStepFor(const SetupGrantsState& s) const {
    // No step is stuck before the user was sent to the settings and the application became active
    // again, nor once the right has arrived.
    if (!awaitedStep_ || s.isGranted(*awaitedStep_) || !becameActiveAt_) return std::nullopt;
    if (services_.clock->now() - *becameActiveAt_ < stuckAfter) return std::nullopt;
    return awaitedStep_;
}

void ProbeSetupGrants::logGrantsIfChanged(const SetupGrantsState& s) {
    const std::array states{s.microphone, s.inputMonitoring, s.accessibility};
    // Polling calls this again and again, so just changes are logged. The full states are compared
    // but the line prints granted or not, so going from notDetermined to denied repeats the same
    // numbers.
    if (loggedStates_ == states && loggedRestartNeed_ == s.needsRestartToType) return;
    loggedStates_ = states;
    loggedRestartNeed_ = s.needsRestartToType;
    log_.info("grants: microphone=%{bool,public}d inputMonitoring=%{bool,public}d accessibility=%{bool,public}d "
              "needsRestartToType=%{bool,public}d",
              s.microphone == PermissionState::granted, s.inputMonitoring == PermissionState::granted,
              s.accessibility == PermissionState::granted, s.needsRestartToType);
}

// Holds the object weakly across the wait, so a pending check does not keep it alive; an answer
// that comes too late is dropped. The lambda shares ownership of the microphone access, which
// therefore lasts until the check returns.
Task<void> ProbeSetupGrants::askMicrophone(Weak weak) {
    std::shared_ptr<MicrophoneAccess> microphone;
    BlockingPool* blocking = nullptr;
    if (auto self = weak.lock()) {
        microphone = self->services_.microphone;
        blocking = self->services_.blocking;
    }
    if (!microphone || !blocking) co_return;
    auto ask = [microphone](std::stop_token) { return microphone->check(); };
    PermissionState answer = co_await runBlocking(*blocking, std::move(ask));
    if (auto self = weak.lock()) {
        self->microphone_ = answer;
        self->refresh();
    }
}

// Nothing on this desktop asks the user: the sound server is asked again.
Task<void> ProbeSetupGrants::requestMicrophone() { return askMicrophone(weak_from_this()); }

bool ProbeSetupGrants::requestInputMonitoring() {
    // Must be set before refresh(), which then reports a missing right as denied.
    hasRequestedInputMonitoring_ = true;
    const bool request = services_.probe->hasInputMonitoring();
    log_.notice("Input Monitoring asked: before=%{bool}d request=%{bool}d after=%{bool}d", request, request, request);
    refresh();
    return request;
}

bool ProbeSetupGrants::requestAccessibility() {
    const bool inputMonitoring = services_.probe->hasInputMonitoring();
    bool granted = false;
    // Without Input Monitoring the user is not prompted and the result is false. With it, the
    // result is the state before the prompt, so a call that prompts returns false too.
    if (inputMonitoring) {
        granted = services_.probe->isAccessibilityTrusted();
        if (!granted) services_.probe->promptForAccessibility();
    }
    log_.info("Accessibility asked: inputMonitoring=%{bool,public}d granted=%{bool,public}d", inputMonitoring, granted);
    refresh();
    return granted;
}

bool ProbeSetupGrants::requestPostEvents() {
    const bool held = services_.probe->requestPostEvents();
    // Access gained here clears needsRestartToType in the published state.
    refresh();
    return held;
}

void ProbeSetupGrants::sentToSystemSettings(OnboardingStep step) {
    awaitedStep_ = step;
    // The wait for the stuck note starts again at the next appDidBecomeActive(), so time spent in
    // the settings does not count.
    becameActiveAt_.reset();
    if (state.get().stuckStep) {
        SetupGrantsState s = state.get();
        s.stuckStep.reset();
        state.set(s);
    }
    activePollDeadline_ = services_.clock->now() + pollWindow;
    log_.info("sent to System Settings for step %{public}ld", static_cast<long>(rawValue(step)));
    updatePolling();
}

void ProbeSetupGrants::appDidBecomeActive() {
    becameActiveAt_ = services_.clock->now();
    activePollDeadline_ = *becameActiveAt_ + pollWindow;
    // The stuck wait has just begun again at this point; it is a later refresh(), from polling for
    // example, that finds it over.
    refresh();
    updatePolling();
}

void ProbeSetupGrants::setStepOnScreen(bool isOnScreen) {
    if (isStepOnScreen_ == isOnScreen) return;
    isStepOnScreen_ = isOnScreen;
    updatePolling();
}

bool ProbeSetupGrants::shouldPoll() const {
    return isStepOnScreen_ || (activePollDeadline_ && services_.clock->now() < *activePollDeadline_);
}

void ProbeSetupGrants::updatePolling() {
    if (!shouldPoll()) {
        if (pollTask_) {
            pollTask_->cancel();
            pollTask_.reset();
        }
        return;
    }
    // A set pollTask_ means that the loop is running, which keeps it to one task however often
    // this is called.
    if (pollTask_) return;
    pollTask_ = spawn(*services_.main, poll(weak_from_this(), services_.clock));
}

Task<void> ProbeSetupGrants::poll(Weak weak, ContinuousClock* clock) {
    while (!isCancelled()) {
        tl::expected<void, Cancelled> slept = co_await sleep(*clock, pollInterval);
        (void)slept;
        auto self = weak.lock();
        if (!self || isCancelled()) co_return;
        if (!self->shouldPoll()) {
            // Cleared when the loop ends by itself; otherwise updatePolling() would take it for
            // running and never start another.
            self->pollTask_.reset();
            co_return;
        }
        // The strong reference is given up before the wait, so that the loop does not keep the
        // object alive.
        self.reset();
        // The microphone's answer refreshes the rest with it.
        co_await askMicrophone(weak);
    }
}

} // namespace quillotte
