/*
 * Checks that ProbeSetupGrants hands the set-up window's requests to a PermissionProbe and gathers
 * the probe's separate states into one observable SetupGrantsState. A real probe runs underneath,
 * on fake desktop rights and a manual clock, so each test follows a right from the desktop through
 * the probe to the window's state. Changes arrive through the probe's polls or as the result of a
 * request.
 */
#include "ZudavavozIze/App/ProbeSetupGrants.h"

#include "DictationCore/Concurrency/Spawn.h"
#include "Platform/Log/ScopedLogCapture.h"
#include "Platform/Permissions/FakePermissionGrants.h"
#include "TestSupport/Concurrency/ManualScheduler.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

using platform::MicrophoneAuthorization;

// The scheduler and the desktop rights are declared before the probe and the adapter built on
// them. They are thus ready when the constructor body runs and still there when the destructor
// drains the cancelled poll.
class ProbeGrants : public ::testing::Test {
protected:
    ProbeGrants() {
        probe = PermissionProbe::make(desktop, scheduler.continuousClock(), scheduler.main(), scheduler.makeStrand());
        grants = std::make_unique<ProbeSetupGrants>(probe);
    }
    // The probe goes first, and its cancelled poll then ends on the scheduler.
    ~ProbeGrants() override {
        // The adapter was built on the probe, so it is dropped before it.
        grants.reset();
        probe.reset();
        scheduler.runUntilIdle();
    }

    platform::ScopedLogCapture logs;
    ManualScheduler scheduler;
    std::shared_ptr<platform::FakePermissionGrants> desktop = std::make_shared<platform::FakePermissionGrants>();
    std::shared_ptr<PermissionProbe> probe;
    std::unique_ptr<ProbeSetupGrants> grants;
};

// The desktop rights change without a word to the probe, so nothing but a poll can carry them to
// the window. Each advance of 500 milliseconds lets one come round.
TEST_F(ProbeGrants, TheWindowSeesTheProbesRightsAsTheyArriveWhileAStepIsOnScreen) {
    EXPECT_EQ(grants->state.get(), SetupGrantsState{});
    int changes = 0;
    Subscription watch = grants->state.subscribe([&](const SetupGrantsState&) { ++changes; });
    grants->setStepOnScreen(true);
    EXPECT_TRUE(probe->isPolling());
    desktop->microphone = MicrophoneAuthorization::authorized;
    scheduler.advance(milliseconds(500));
    EXPECT_EQ(grants->state.get().microphone, PermissionState::granted);
    desktop->listen = true;
    desktop->trusted = true;
    // With listening and trust held and posting not yet granted, a pending login is what makes
    // needsRestartToType true.
    desktop->postNeedsNewLogin = true;
    scheduler.advance(milliseconds(500));
    const SetupGrantsState s = grants->state.get();
    EXPECT_EQ(s.inputMonitoring, PermissionState::granted);
    EXPECT_EQ(s.accessibility, PermissionState::granted);
    EXPECT_TRUE(s.needsRestartToType);
    // The two seconds that follow hold about four polls with unchanged rights, and the count of
    // notifications must stand still through them.
    const int seen = changes;
    scheduler.advance(seconds(2));
    EXPECT_EQ(changes, seen) << "polls that change nothing tell nobody";
    grants->setStepOnScreen(false);
    EXPECT_FALSE(probe->isPolling());
}

TEST_F(ProbeGrants, RequestsGoToTheProbe) {
    EXPECT_FALSE(grants->requestInputMonitoring());
    EXPECT_EQ(desktop->listenRequests, 1);
    // The scheduler has not run yet, so the refusal reaches the window's state through the request
    // itself and not through a poll.
    EXPECT_EQ(grants->state.get().inputMonitoring, PermissionState::denied) << "asked and refused";
    desktop->trusted = true;
    EXPECT_FALSE(grants->requestAccessibility()) << "not without Input Monitoring";
    // From here the fake grants what it is asked for. Input Monitoring, refused above, can be
    // asked again and then reads granted, which in turn lets the accessibility request through.
    desktop->requestGrants = true;
    auto asked = spawn(scheduler.main(), grants->requestMicrophone());
    scheduler.runUntilIdle();
    EXPECT_EQ(desktop->microphoneRequests, 1);
    EXPECT_EQ(grants->state.get().microphone, PermissionState::granted);
    EXPECT_TRUE(grants->requestInputMonitoring());
    EXPECT_TRUE(grants->requestAccessibility());
    EXPECT_EQ(grants->state.get().accessibility, PermissionState::granted);
    EXPECT_TRUE(grants->requestPostEvents());
    EXPECT_EQ(desktop->postRequests, 1);
}

// No step is on screen, so the polls run because of the trip to the settings. Coming back starts
// the three-second wait; 3.5 seconds pass it with room for a poll, and one more poll clears the
// stuck step once listening is granted.
TEST_F(ProbeGrants, TheProbesStuckStepReachesTheWindowAndLeavesWithTheGrant) {
    grants->sentToSystemSettings(OnboardingStep::inputMonitoring);
    EXPECT_TRUE(probe->isPolling());
    probe->appDidBecomeActive();
    scheduler.advance(milliseconds(3500));
    EXPECT_EQ(grants->state.get().stuckStep, OnboardingStep::inputMonitoring);
    desktop->listen = true;
    scheduler.advance(milliseconds(500));
    EXPECT_EQ(grants->state.get().stuckStep, std::nullopt);
    EXPECT_EQ(grants->state.get().inputMonitoring, PermissionState::granted);
}

} // namespace
} // namespace quillotte
