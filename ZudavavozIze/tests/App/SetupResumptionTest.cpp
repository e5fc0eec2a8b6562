/*
 * Runs SetupResumption through a table of launches and records, in order, when it opens the set-up
 * window and when it brings the application forward. Each row stores the settings and rights a
 * launch would find, builds the probe and the resumption on them, reports the launch as finished
 * and hands over the window opener. The calls made and the pending step are compared once the
 * scheduler is idle.
 */
#include "ZudavavozIze/App/SetupResumption.h"

#include "DictationCore/Settings/InMemorySettingsStorage.h"
#include "DictationCore/Settings/SettingsStore.h"
#include "Platform/Log/ScopedLogCapture.h"
#include "Platform/Permissions/FakePermissionGrants.h"
#include "TestSupport/Concurrency/ManualScheduler.h"
#include "ZudavavozIze/Settings/AppSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillotte {
namespace {

// Every time set-up comes up on its own, the window is opened first and the
// application is then brought forward, so that the window is in front of
// whatever the user was working in; when it does not come up, neither happens.
TEST(SetupResumption, TheApplicationComesForwardRightAfterEachOpeningOfTheWindow) {
    // A storedStep of 0 means that no step was left waiting.
    struct Row {
        const char* name;
        std::int64_t storedStep;
        bool completed;
        bool listen;
        bool trusted;
        bool underTestHost;
        std::vector<std::string> calls;
        std::optional<OnboardingStep> pending;
    };
    const std::vector<std::string> opened{"open", "activate"};
    // afterARestart holds both rights and still opens, because the stored step 4 is resumed as
    // accessibility. The two lost rows have set-up completed but one right gone, and resume at
    // that right's step. underATestHost equals firstLaunch but for its flag, which alone keeps the
    // window shut.
    const Row rows[] = {
        {"firstLaunch", 0, false, false, false, false, opened, std::nullopt},
        {"afterARestart", 4, true, true, true, false, opened, OnboardingStep::accessibility},
        {"lostInputMonitoring", 0, true, false, true, false, opened, OnboardingStep::inputMonitoring},
        {"lostAccessibility", 0, true, true, false, false, opened, OnboardingStep::accessibility},
        {"everythingHeld", 0, true, true, true, false, {}, std::nullopt},
        {"underATestHost", 0, false, false, false, true, {}, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        platform::ScopedLogCapture logs;
        ManualScheduler scheduler;
        AppSettings settings{SettingsStore(std::make_shared<InMemorySettingsStorage>())};
        // Settings and rights are in place before the probe and the resumption are made, as they
        // would be at a launch.
        settings.pendingSetupStepAfterRestart = row.storedStep;
        settings.hasCompletedOnboarding = row.completed;
        auto grants = std::make_shared<platform::FakePermissionGrants>();
        grants->listen = row.listen;
        grants->trusted = row.trusted;
        auto probe =
            PermissionProbe::make(grants, scheduler.continuousClock(), scheduler.main(), scheduler.makeStrand());
        // Both callbacks hold a reference to this list, so it is declared before the resumption
        // and outlives it.
        std::vector<std::string> calls;
        auto setup = SetupResumption::make(
            {scheduler.main(), settings, *probe, [&calls] { calls.push_back("activate"); }, row.underTestHost});
        setup->setLaunchFinished();
        setup->setSetupWindowOpener([&calls] { calls.push_back("open"); }, true);
        scheduler.runUntilIdle();
        // Comparing the whole list checks the order and also that the window opened once, not
        // twice.
        EXPECT_EQ(calls, row.calls);
        EXPECT_EQ(setup->pendingOnboardingStep.get(), row.pending);
        // The resumption was given the probe by dereference and goes before it; the last run then
        // lets cancelled work end while the scheduler exists.
        setup.reset();
        probe.reset();
        scheduler.runUntilIdle();
    }
}

} // namespace
} // namespace quillotte
