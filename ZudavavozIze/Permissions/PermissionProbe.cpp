/*
 * Reads the system's grants and the session's abilities into a Reading and publishes it through
 * observables. read needs only the grants object, so it can run on the reader executor; apply then
 * sets the observables, logs changes and judges whether a grant is stuck. refresh does both at
 * once on the caller's thread, while the background refresh, the microphone request and the poll
 * wait for the reader and hold the probe weakly meanwhile. Going to System Settings and becoming
 * active again set the times that polling and the stuck check depend on.
 */
#include "ZudavavozIze/Permissions/PermissionProbe.h"

#include "DictationCore/Concurrency/Cancellation.h"
#include "DictationCore/Concurrency/Hop.h"
#include "DictationCore/Concurrency/Sleep.h"
#include "DictationCore/Concurrency/Spawn.h"
#include "ZudavavozIze/Onboarding/SessionAbilityTexts.h"

namespace quillotte {

namespace {

// Counts from 1 in the order of allCases; 0 means the step is not in that list.
long stepNumber(OnboardingStep step) {
    const auto steps = allCases<OnboardingStep>();
    for (std::size_t i = 0; i < steps.size(); ++i)
        if (steps[i] == step) return long(i + 1);
    return 0;
}

PermissionState stateOf(platform::MicrophoneAuthorization authorization) {
    switch (authorization) {
    case platform::MicrophoneAuthorization::authorized:
        return PermissionState::granted;
    case platform::MicrophoneAuthorization::denied:
    case platform::MicrophoneAuthorization::restricted:
        return PermissionState::denied;
    case platform::MicrophoneAuthorization::notDetermined:
        return PermissionState::notDetermined;
    }
    return PermissionState::notDetermined;
}

} // namespace

// The probe must be owned by a shared_ptr, since its background work takes weak_from_this. The
// refresh before returning means a caller finds the observables already filled from a first
// reading.
std::shared_ptr<PermissionProbe> PermissionProbe::make(std::shared_ptr<platform::PermissionGrants> grants,
                                                       ContinuousClock& clock, Executor& main, Executor& reader) {
    std::shared_ptr<PermissionProbe> probe(new PermissionProbe(std::move(grants), clock, main, reader));
    probe->refresh();
    return probe;
}

PermissionProbe::~PermissionProbe() {
    if (pollTask_) pollTask_->cancel();
}

GlobeKeyAction PermissionProbe::globeKeyActionOf(std::optional<std::int64_t> stored) {
    // The stored number is used as an index, so only 0 to 3 get through; no value, -1 or 4 gives
    // unknown.
    if (!stored || *stored < 0 || *stored > 3) return GlobeKeyAction::unknown;
    return allCases<GlobeKeyAction>()[std::size_t(*stored)];
}

PermissionProbe::Reading PermissionProbe::read(platform::PermissionGrants& grants) {
    Reading reading;
    reading.microphone = grants.microphoneAuthorization();
    reading.listen = grants.preflightListenEventAccess();
    // Trust counts only together with listening: when listening is not granted, the process is not
    // even asked about and trusted is false.
    reading.trusted = reading.listen && grants.isProcessTrusted(false);
    reading.post = grants.preflightPostEventAccess();
    // The new-login question is put only when the process is trusted and posting is still missing;
    // otherwise the answer is false.
    reading.postNeedsNewLogin = reading.trusted && !reading.post && grants.postEventAccessNeedsNewLogin();
    reading.globeKeyUsage = grants.globeKeyUsage();
    reading.session = grants.sessionAbilities();
    return reading;
}

// The observables are set first because the logging and the stuck check at the end read them back.
void PermissionProbe::apply(const Reading& reading) {
    microphone.set(stateOf(reading.microphone));
    // A missing listening right counts as denied only once this probe has asked for it; before
    // that it is notDetermined.
    inputMonitoring.set(reading.listen                 ? PermissionState::granted
                        : hasRequestedInputMonitoring_ ? PermissionState::denied
                                                       : PermissionState::notDetermined);
    // Never denied: an untrusted process reads as notDetermined, even after a request.
    accessibility.set(reading.trusted ? PermissionState::granted : PermissionState::notDetermined);
    // Only a grant that a new login brings asks for a restart: restarting
    // the process cannot help where nothing grants posting at all.
    needsRestartToType.set(reading.trusted && !reading.post && reading.postNeedsNewLogin);
    globeKeyAction.set(globeKeyActionOf(reading.globeKeyUsage));
    sessionAbilities.set(reading.session);
    logGrantsIfChanged();
    logSessionIfChanged();
    updateStuckStep();
}

void PermissionProbe::refresh() { apply(read(*grants_)); }

Task<void> PermissionProbe::requestMicrophone() {
    // Asking is a round trip to the sound server too: it runs on the reader.
    std::shared_ptr<platform::PermissionGrants> grants = grants_;
    // The probe may be gone by the time the answer comes. After the wait only locals and this weak
    // pointer are used, never the members directly.
    std::weak_ptr<PermissionProbe> weak = weak_from_this();
    Executor& reader = reader_;
    auto ask = [grants] {
        (void)grants->requestMicrophone();
        // Read in the same hop as the request, so the reading is taken after the request has
        // returned.
        return read(*grants);
    };
    Reading reading = co_await on(reader, std::move(ask));
    if (auto self = weak.lock()) self->apply(reading);
}

// Passes the grants and the executors along instead of the probe, so the read can finish without
// it.
void PermissionProbe::refreshInBackground() { spawnDetached(main_, refreshOffMain(weak_from_this(), &reader_, grants_)); }

Task<void> PermissionProbe::refreshOffMain(std::weak_ptr<PermissionProbe> weak, Executor* reader,
                                           std::shared_ptr<platform::PermissionGrants> grants) {
    auto readGrants = [grants] { return read(*grants); };
    Reading reading = co_await on(*reader, std::move(readGrants));
    if (auto self = weak.lock()) self->apply(reading);
}

bool PermissionProbe::requestInputMonitoring() {
    // Set before the refresh below, so that a refusal shows as denied and not as notDetermined.
    hasRequestedInputMonitoring_ = true;
    const bool before = grants_->preflightListenEventAccess();
    const bool request = grants_->requestListenEventAccess();
    const bool after = grants_->preflightListenEventAccess();
    log_.notice("Input Monitoring asked: before=%{bool}d request=%{bool}d after=%{bool}d", before, request, after);
    refresh();
    return request;
}

bool PermissionProbe::requestAccessibility() {
    // Without listening the trust request is not made and the result is false; the refresh still
    // runs.
    const bool listen = grants_->preflightListenEventAccess();
    const bool granted = listen && grants_->isProcessTrusted(true);
    log_.info("Accessibility asked: inputMonitoring=%{bool,public}d granted=%{bool,public}d", listen, granted);
    refresh();
    return granted;
}

bool PermissionProbe::requestPostEvents() {
    // Both earlier rights are required first. These early returns leave the observables as they
    // are; only a real request is followed by a refresh.
    if (!grants_->preflightListenEventAccess()) return false;
    if (!grants_->isProcessTrusted(false)) return false;
    if (grants_->preflightPostEventAccess()) return true;
    const bool request = grants_->requestPostEventAccess();
    const bool after = grants_->preflightPostEventAccess();
    log_.notice("post events asked: request=%{bool,public}d after=%{bool,public}d", request, after);
    refresh();
    // The result is the right as read again after the request, not what the request itself
    // returned.
    return after;
}

void PermissionProbe::sentToSystemSettings(OnboardingStep step) {
    awaitedStep_ = step;
    // The stuck check needs an activation, so forgetting the last one keeps the step from counting
    // as stuck until the user comes back to the application.
    becameActiveAt_.reset();
    stuckStep.set(std::nullopt);
    activePollDeadline_ = clock_.now() + pollWindow;
    log_.info("sent to System Settings for step %{public}ld", stepNumber(step));
    updatePolling();
}

void PermissionProbe::appDidBecomeActive() {
    const Instant now = clock_.now();
    becameActiveAt_ = now;
    // Each activation opens a full poll window again, even if the one from the trip to System
    // Settings has run out.
    activePollDeadline_ = now + pollWindow;
    spawnDetached(main_, refreshOffMain(weak_from_this(), &reader_, grants_));
    updatePolling();
}

bool PermissionProbe::shouldPoll() const {
    return isStepOnScreen || (activePollDeadline_ && clock_.now() < *activePollDeadline_);
}

// Brings the poll task in line with shouldPoll and keeps at most one running. Polling starts only
// here, so a change to what shouldPoll reads starts nothing until this is called.
void PermissionProbe::updatePolling() {
    if (!shouldPoll()) {
        if (pollTask_) {
            pollTask_->cancel();
            pollTask_.reset();
        }
        return;
    }
    if (pollTask_) return;
    pollTask_ = spawn(main_, poll(weak_from_this(), &clock_, &reader_, grants_));
}

// Each round sleeps for pollInterval, checks that polling is still wanted, reads on the reader and
// applies the result. The first reading therefore comes one interval after the start.
Task<void> PermissionProbe::poll(std::weak_ptr<PermissionProbe> weak, ContinuousClock* clock, Executor* reader,
                                 std::shared_ptr<platform::PermissionGrants> grants) {
    while (!isCancelled()) {
        // A sleep ended by cancellation is no error; the checks below end the loop.
        tl::expected<void, Cancelled> slept = co_await sleepUntil(*clock, clock->now() + pollInterval);
        (void)slept;
        auto self = weak.lock();
        if (!self || isCancelled()) co_return;
        if (!self->shouldPoll()) {
            // Clears the probe's own handle to this loop; otherwise updatePolling would take
            // polling as still running and not start it again.
            self->pollTask_.reset();
            co_return;
        }
        self.reset();
        // The grants object is held here, not the probe: a probe that goes
        // while the sound server hangs is not kept alive by the read.
        auto readGrants = [grants] { return read(*grants); };
        Reading reading = co_await on(*reader, std::move(readGrants));
        self = weak.lock();
        // Checked again because the probe may have gone or polling may have been stopped during
        // the read; the reading is then dropped.
        if (!self || isCancelled()) co_return;
        self->apply(reading);
    }
}

PermissionState PermissionProbe::grantState(OnboardingStep step) const {
    switch (step) {
    case OnboardingStep::microphone:
        return microphone.get();
    case OnboardingStep::inputMonitoring:
        return inputMonitoring.get();
    case OnboardingStep::accessibility:
        return accessibility.get();
    case OnboardingStep::welcome:
    case OnboardingStep::speechModel:
    case OnboardingStep::done:
        return PermissionState::notDetermined;
    }
    return PermissionState::notDetermined;
}

void PermissionProbe::logGrantsIfChanged() {
    const std::array<PermissionState, 3> now{microphone.get(), inputMonitoring.get(), accessibility.get()};
    // Every poll round comes through here, so a line is written only when one of the three states
    // or the restart need differs from the last one logged.
    if (loggedStates_ == now && loggedRestartNeed_ == needsRestartToType.get()) return;
    loggedStates_ = now;
    loggedRestartNeed_ = needsRestartToType.get();
    log_.info("grants: microphone=%{bool,public}d inputMonitoring=%{bool,public}d accessibility=%{bool,public}d "
              "needsRestartToType=%{bool,public}d",
              now[0] == PermissionState::granted, now[1] == PermissionState::granted,
              now[2] == PermissionState::granted, needsRestartToType.get());
}

void PermissionProbe::logSessionIfChanged() {
    const std::optional<platform::SessionAbilities>& session = sessionAbilities.get();
    // A reading without session abilities logs nothing and leaves the last logged ones for later
    // comparison.
    if (!session || session == loggedSession_) return;
    loggedSession_ = session;
    // In the words the user reads, with "the trigger" for its name: the
    // probe does not know which key it is.
    std::string words;
    for (const std::string& line : SessionAbilityTexts::lines(*session, "the trigger key"))
        words += (words.empty() ? "" : " ") + line;
    log_.notice("on this %{public}s session: %{public}s", std::string(caseName(session->session)), words);
}

void PermissionProbe::updateStuckStep() {
    // A step is stuck when it is awaited, still not granted, and stuckAfter has passed since the
    // last activation. Each new activation restarts that wait. Time alone does not raise it: the
    // check runs as part of apply.
    if (awaitedStep_ && grantState(*awaitedStep_) != PermissionState::granted && becameActiveAt_ &&
        clock_.now() - *becameActiveAt_ >= stuckAfter) {
        // Sets and logs a stuck step once, not again on each further reading.
        if (stuckStep.get() != awaitedStep_) {
            stuckStep.set(awaitedStep_);
            log_.info("grant not arriving after System Settings: step=%{public}ld granted=%{bool,public}d",
                      stepNumber(*awaitedStep_), isGranted(*awaitedStep_));
        }
        return;
    }
    // Reached when the grant has arrived or the wait has started over; a stuck step shown earlier
    // is then withdrawn.
    if (stuckStep.get()) stuckStep.set(std::nullopt);
}

} // namespace quillotte
