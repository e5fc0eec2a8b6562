/*
 * Gathers five observables of the permission probe into one state value, and passes the set-up
 * window's requests on to the probe. The constructor takes a first snapshot and then subscribes; a
 * change in any of the five reads all of them again.
 */
#include "ZudavavozIze/App/ProbeSetupGrants.h"

namespace quillotte {

ProbeSetupGrants::ProbeSetupGrants(std::shared_ptr<PermissionProbe> probe) : probe_(std::move(probe)) {
    follow();
    // Ignores the value delivered and holds this object by raw pointer, so no watch may fire once
    // it is gone.
    auto changed = [this](const auto&) { follow(); };
    watches_.push_back(probe_->microphone.subscribe(changed));
    watches_.push_back(probe_->inputMonitoring.subscribe(changed));
    watches_.push_back(probe_->accessibility.subscribe(changed));
    watches_.push_back(probe_->needsRestartToType.subscribe(changed));
    watches_.push_back(probe_->stuckStep.subscribe(changed));
}

void ProbeSetupGrants::follow() {
    SetupGrantsState s;
    s.microphone = probe_->microphone.get();
    s.inputMonitoring = probe_->inputMonitoring.get();
    s.accessibility = probe_->accessibility.get();
    s.needsRestartToType = probe_->needsRestartToType.get();
    s.stuckStep = probe_->stuckStep.get();
    // An equal snapshot is not set again.
    if (s != state.get()) state.set(s);
}

void ProbeSetupGrants::setStepOnScreen(bool isOnScreen) {
    if (probe_->isStepOnScreen == isOnScreen) return;
    // Written before updatePolling, which takes no argument and so can learn the new value only
    // from the probe.
    probe_->isStepOnScreen = isOnScreen;
    probe_->updatePolling();
}

Task<void> ProbeSetupGrants::requestMicrophone() { return probe_->requestMicrophone(); }

bool ProbeSetupGrants::requestInputMonitoring() { return probe_->requestInputMonitoring(); }

bool ProbeSetupGrants::requestAccessibility() { return probe_->requestAccessibility(); }

bool ProbeSetupGrants::requestPostEvents() { return probe_->requestPostEvents(); }

void ProbeSetupGrants::sentToSystemSettings(OnboardingStep step) { probe_->sentToSystemSettings(step); }

} // namespace quillotte
