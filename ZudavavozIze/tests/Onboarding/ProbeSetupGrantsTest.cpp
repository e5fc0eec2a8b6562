/*
 * Drives ProbeSetupGrants on a manual clock against fake keyboard, text field, key and microphone
 * access, and reads back the state it publishes. Time stands still until a test advances the
 * scheduler, so a right changed in a fake shows at the next half-second poll, while
 * requestInputMonitoring() shows its answer at once. Polling runs while a step is on screen or
 * after the user was sent to the system settings, and the tests also check that it ends.
 */
#include "ZudavavozIze/Onboarding/ProbeSetupGrants.h"

#include "DictationCore/Concurrency/ManualScheduler.h"
#include "Platform/Accessibility/FakeTextFieldAccess.h"
#include "Platform/Input/FakeKeyPoster.h"
#include "Platform/Input/FakeKeyboard.h"

#include <gtest/gtest.h>

#include <atomic>

namespace quillotte {
namespace {

class FakeMicrophoneAccess final : public MicrophoneAccess {
public:
    PermissionState check() override {
        ++checks;
        return answer.load();
    }
    // Both fields are atomic, so check() may run on another thread than the one that sets the
    // answer and reads the count.
    std::atomic<PermissionState> answer{PermissionState::notDetermined};
    std::atomic<int> checks{0};
};

class ProbeGrants : public ::testing::Test {
protected:
    ProbeGrants() {
        // The keyboard says denied from the start, yet the state reads notDetermined until the
        // right has been asked for.
        keyboard->setListenAccess({platform::ListenAccess::Status::denied, "not in the input group"});
        fields->setTrusted(false);
        grants = ProbeSetupGrants::make(
            {&scheduler.main(), &scheduler.continuousClock(), &scheduler.blocking(), &probe, microphone});
    }
    void grantInputMonitoring() { keyboard->setListenAccess({platform::ListenAccess::Status::granted, ""}); }

    ManualScheduler scheduler;
    std::shared_ptr<platform::FakeKeyboard> keyboard = std::make_shared<platform::FakeKeyboard>();
    std::shared_ptr<platform::FakeTextFieldAccess> fields = std::make_shared<platform::FakeTextFieldAccess>();
    std::shared_ptr<platform::FakeKeyPoster> keys = std::make_shared<platform::FakeKeyPoster>();
    PermissionProbe probe{keyboard, fields, keys};
    std::shared_ptr<FakeMicrophoneAccess> microphone = std::make_shared<FakeMicrophoneAccess>();
    // Declared last and so released first, while the scheduler and the probe it was given pointers
    // to still exist.
    std::shared_ptr<ProbeSetupGrants> grants;
};

TEST_F(ProbeGrants, RightsAreReadAgainEveryHalfSecondWhileAStepIsOnScreen) {
    EXPECT_EQ(grants->state.get(), SetupGrantsState{});
    grants->setStepOnScreen(true);
    // The repeated call must not start a second poll, or the microphone would be checked twice at
    // 500 ms.
    grants->setStepOnScreen(true);
    microphone->answer = PermissionState::granted;
    scheduler.advance(milliseconds(499));
    EXPECT_EQ(grants->state.get().microphone, PermissionState::notDetermined);
    scheduler.advance(milliseconds(1));
    EXPECT_EQ(grants->state.get().microphone, PermissionState::granted);
    EXPECT_EQ(microphone->checks, 1) << "one poll task only";
    grantInputMonitoring();
    scheduler.advance(milliseconds(500));
    EXPECT_EQ(grants->state.get().inputMonitoring, PermissionState::granted);
    // Accessibility counts only with Input Monitoring; posting keys decides the restart.
    fields->setTrusted(true);
    keys->setCanPost(false);
    scheduler.advance(milliseconds(500));
    EXPECT_EQ(grants->state.get().accessibility, PermissionState::granted);
    EXPECT_TRUE(grants->state.get().needsRestartToType);
    grants->setStepOnScreen(false);
    EXPECT_FALSE(grants->isPolling());
    const int checks = microphone->checks;
    // Five seconds would hold ten polls, so an unchanged count shows that they have stopped.
    scheduler.advance(seconds(5));
    EXPECT_EQ(microphone->checks, checks);
}

TEST_F(ProbeGrants, InputMonitoringAskedAndRefusedIsDenied) {
    EXPECT_EQ(grants->state.get().inputMonitoring, PermissionState::notDetermined);
    EXPECT_FALSE(grants->requestInputMonitoring());
    EXPECT_EQ(grants->state.get().inputMonitoring, PermissionState::denied);
    fields->setTrusted(true);
    // The fields are trusted by now, so the refusal comes from the missing Input Monitoring alone.
    EXPECT_FALSE(grants->requestAccessibility()) << "not without Input Monitoring";
    EXPECT_EQ(grants->state.get().accessibility, PermissionState::notDetermined);
}

TEST_F(ProbeGrants, AStepIsStuckThreeSecondsAfterTheUserCameBackWithoutItsGrant) {
    grants->sentToSystemSettings(OnboardingStep::inputMonitoring);
    EXPECT_TRUE(grants->isPolling());
    scheduler.advance(seconds(10));
    EXPECT_EQ(grants->state.get().stuckStep, std::nullopt) << "the user has not come back";
    grants->appDidBecomeActive();
    // At 2.5 s after the return the three seconds are not over, at 3.5 s they are; the ten seconds
    // spent away do not count.
    scheduler.advance(milliseconds(2500));
    EXPECT_EQ(grants->state.get().stuckStep, std::nullopt);
    scheduler.advance(milliseconds(1000));
    EXPECT_EQ(grants->state.get().stuckStep, OnboardingStep::inputMonitoring);
    grantInputMonitoring();
    scheduler.advance(milliseconds(500));
    EXPECT_EQ(grants->state.get().stuckStep, std::nullopt);
    // 30 s after the return the polling ends by itself.
    scheduler.advance(seconds(30));
    EXPECT_FALSE(grants->isPolling());
}

} // namespace
} // namespace quillotte
