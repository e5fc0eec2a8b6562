/*
 * Tests the model that leads a user through the onboarding steps: when a step passes, what each
 * button does, and what is asked of the system on the way. Each test sets the fakes, makes a
 * model, calls appear as the window would, and then changes grants, model state or the pending
 * step. Time moves only when the scheduler is advanced, so waits can be checked to the
 * millisecond. What the model calls is read back from two lists, one in the fixture and one in the
 * fake grants.
 */
#include "ZudavavozIze/Onboarding/OnboardingWindowModel.h"

#include "TestSupport/Concurrency/ManualScheduler.h"
#include "ZudavavozIze/tests/Onboarding/FakeSetupGrants.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

using S = OnboardingStep;
using testing::FakeSetupGrants;

// The window's model over fakes of everything it reaches, on a manual
// scheduler; every call out is recorded in `calls`.
class OnboardingWindow : public ::testing::Test {
protected:
    // Builds a model over the fixture's members. The callbacks capture the fixture and the
    // services point into it, so a model must not be used after the test has ended.
    std::shared_ptr<OnboardingWindowModel> make(std::optional<S> forcedStep = std::nullopt,
                                                std::optional<bool> forcedGrant = std::nullopt) {
        OnboardingWindowModel::Services s;
        s.main = &scheduler.main();
        s.clock = &scheduler.continuousClock();
        s.grants = &grants;
        s.whisperModel = &whisper;
        s.pendingStep = &pending;
        s.settingsPages = &pages;
        s.warmUpSpeechEngine = [this] { calls.push_back("warmUp"); };
        s.switchSpeechEngine = [this] { calls.push_back("switchSpeechEngine"); };
        s.downloadWhisperModel = [this] { calls.push_back("download"); };
        s.relaunchApp = [this] { calls.push_back("relaunch"); };
        // Reads and stores the same member as the setter below, so the model sees its own choice
        // on the next read.
        s.speechEngineIdentifier = [this] { return engine; };
        s.setSpeechEngineIdentifier = [this](const std::string& id) {
            engine = id;
            calls.push_back("store engine " + id);
        };
        s.markOnboardingCompleted = [this] { completed = true; };
        s.storePendingStepAfterRestart = [this](std::int64_t raw) { storedStep = raw; };
        s.showGuideCard = [this] { ++cardShows; };
        s.hideGuideCard = [this] { calls.push_back("hideCard"); };
        s.closeHelpPage = [this] { calls.push_back("closeHelpPage"); };
        s.dismiss = [this] { calls.push_back("dismiss"); };
        s.openWindowCountChanged = [this](int delta) { openWindows += delta; };
        // Read through a callback on each call, so a test can change the session under a model
        // that already exists.
        s.sessionAbilities = [this] { return session; };
        return OnboardingWindowModel::make(std::move(s), forcedStep, forcedGrant);
    }
    // Looks in both lists, as requests to the grants are noted in the fake and the rest here. It
    // tells whether something was called at any time, not how often or in what order.
    bool called(const std::string& what) const {
        return std::find(calls.begin(), calls.end(), what) != calls.end() ||
               std::find(grants.calls.begin(), grants.calls.end(), what) != grants.calls.end();
    }

    ManualScheduler scheduler;
    FakeSetupGrants grants;
    Observable<WhisperModelState> whisper{WhisperModelState::notDownloaded()};
    Observable<std::optional<OnboardingStep>> pending;
    testing::RecordingSettingsPages pages;
    std::vector<std::string> calls;
    std::string engine = "apple.speech-transcriber";
    bool completed = false;
    std::optional<std::int64_t> storedStep;
    int cardShows = 0;
    int openWindows = 0;
    std::optional<platform::SessionAbilities> session;
};

TEST_F(OnboardingWindow, WithEverythingHeldItPassesTheGrantsByItselfAndStopsAtDone) {
    grants.grantAll();
    whisper.set(WhisperModelState::ready("base.en", 1));
    auto w = make();
    w->appear();
    // The speech model is ready before the window appears, so its step is left out: five steps
    // instead of six, and the first one fills 1 / 5 = 0.2 of the bar.
    EXPECT_EQ(w->flow.get().count(), 5);
    EXPECT_EQ(w->headerText(), "Step 1 of 5");
    EXPECT_DOUBLE_EQ(w->progressFraction(), 0.2);
    EXPECT_EQ(w->primaryActionTitle(), "Start");
    // Welcome has no grant that could pass it, so it waits for the button even with everything
    // held.
    w->performPrimaryAction();
    EXPECT_EQ(w->step.get(), S::microphone);
    // One millisecond short of the 900 ms wait, to pin the step's exact moment of passing.
    scheduler.advance(milliseconds(899));
    EXPECT_EQ(w->step.get(), S::microphone);
    scheduler.advance(milliseconds(1));
    EXPECT_EQ(w->step.get(), S::inputMonitoring);
    scheduler.advance(milliseconds(900));
    EXPECT_EQ(w->step.get(), S::accessibility);
    scheduler.advance(milliseconds(900));
    EXPECT_EQ(w->step.get(), S::done);
    // Done is the end: it waits for the user however long it takes.
    scheduler.advance(seconds(5));
    EXPECT_EQ(w->step.get(), S::done);
    EXPECT_EQ(w->primaryActionTitle(), "Finish");
    // Finishing records it, switches the engine, and closes the window.
    w->performPrimaryAction();
    EXPECT_TRUE(completed);
    EXPECT_TRUE(called("switchSpeechEngine"));
    // The window is dismissed last, after completion is recorded and the engine is switched.
    EXPECT_EQ(calls.back(), "dismiss");
}

TEST_F(OnboardingWindow, AStepPassesOnlyAfterItsGrantArrives) {
    auto w = make();
    w->appear();
    // appear does three things at once: it tells the grants that a step is on screen, counts the
    // window as open, and warms up the speech engine.
    EXPECT_TRUE(grants.stepOnScreen);
    EXPECT_EQ(openWindows, 1);
    EXPECT_TRUE(called("warmUp"));
    EXPECT_EQ(w->headerText(), "Step 1 of 6");
    w->performPrimaryAction();
    EXPECT_EQ(w->primaryActionTitle(), "Allow the microphone");
    EXPECT_EQ(w->primaryEmphasis(), SetupButtonEmphasis::prominent);
    // Far longer than the 900 ms wait, to show that time alone does not pass a step whose grant is
    // missing.
    scheduler.advance(seconds(3));
    EXPECT_EQ(w->step.get(), S::microphone);
    w->performPrimaryAction();
    // The request is a task, so the scheduler has to run before its answer is in the state. No
    // time passes, and the step is still the microphone afterwards.
    scheduler.runUntilIdle();
    EXPECT_TRUE(called("requestMicrophone"));
    // Granted: no main button (Return does nothing), and 0.9 s later the next step.
    EXPECT_EQ(w->primaryActionTitle(), std::nullopt);
    w->performPrimaryAction();
    EXPECT_EQ(w->step.get(), S::microphone);
    scheduler.advance(milliseconds(900));
    EXPECT_EQ(w->step.get(), S::inputMonitoring);
    // Coming to Input Monitoring asks for it.
    EXPECT_TRUE(called("requestInputMonitoring"));
    w->disappear();
    EXPECT_FALSE(grants.stepOnScreen);
    EXPECT_EQ(openWindows, 0);
}

TEST_F(OnboardingWindow, ADeniedMicrophoneSendsTheUserToTheSettingsWithTheGuideCard) {
    grants.give([](SetupGrantsState& s) { s.microphone = PermissionState::denied; });
    // Set before the model exists: the request waits and is taken up when the window appears.
    pending.set(S::microphone);
    auto w = make();
    w->appear();
    // The request is cleared once taken, so that it cannot pull the user back to this step later.
    EXPECT_EQ(pending.get(), std::nullopt);
    EXPECT_EQ(w->step.get(), S::microphone);
    // After a refusal the button leads to the settings; while the answer is still open it asks for
    // the right itself.
    EXPECT_EQ(w->primaryActionTitle(), "Open Settings");
    w->performPrimaryAction();
    EXPECT_TRUE(called("sentToSystemSettings microphone"));
    EXPECT_EQ(pages.opened, std::vector{SystemSettingsLink::microphone});
    EXPECT_EQ(cardShows, 1);
    // Being stuck is reported by the grants and not timed by the model, which only compares the
    // reported step with its own.
    grants.give([](SetupGrantsState& s) { s.stuckStep = S::microphone; });
    EXPECT_TRUE(w->isStuck());
    // Checked before the grant, so that the later call can only come from its arrival.
    EXPECT_FALSE(called("closeHelpPage"));
    // The grant arrives: the card goes and so does our help page.
    grants.give([](SetupGrantsState& s) {
        s.stuckStep.reset();
        s.microphone = PermissionState::granted;
    });
    EXPECT_TRUE(called("hideCard"));
    EXPECT_TRUE(called("closeHelpPage"));
}

TEST_F(OnboardingWindow, ARequestedStepIsShownAgainAndPassesAgain) {
    grants.grantAll();
    whisper.set(WhisperModelState::ready("base.en", 1));
    auto w = make();
    w->appear();
    w->performPrimaryAction();
    // Three grant steps at 900 ms each take 2.7 s, so 3 s are enough to reach done.
    scheduler.advance(seconds(3));
    ASSERT_EQ(w->step.get(), S::done);
    // This time the window is on screen, so the request is acted on and cleared within the call to
    // set.
    pending.set(S::inputMonitoring);
    EXPECT_EQ(pending.get(), std::nullopt);
    EXPECT_EQ(w->step.get(), S::inputMonitoring);
    scheduler.advance(milliseconds(900));
    EXPECT_EQ(w->step.get(), S::accessibility);
    // The model step is not in this run: the request lands on done.
    pending.set(S::speechModel);
    EXPECT_EQ(w->step.get(), S::done);
}

TEST_F(OnboardingWindow, AccessibilityThatNeedsARestartCountsDownAndRestartsAtTheNextStep) {
    grants.grantAll();
    // The speech model is left undownloaded here, so its step follows accessibility and is the one
    // stored for after the restart.
    grants.give([](SetupGrantsState& s) { s.accessibility = PermissionState::notDetermined; });
    pending.set(S::accessibility);
    auto w = make();
    w->appear();
    EXPECT_TRUE(called("requestAccessibility"));
    EXPECT_EQ(w->primaryActionTitle(), "Open Settings");
    grants.give([](SetupGrantsState& s) {
        s.accessibility = PermissionState::granted;
        s.needsRestartToType = true;
    });
    // Once the right is there but typing still needs a restart, the model also asks for the right
    // to post events.
    EXPECT_TRUE(called("requestPostEvents"));
    EXPECT_EQ(w->primaryActionTitle(), "Restart Quillotte");
    // Shows 3, 2 and 1 for one second each and restarts when the third second is over, not when 1
    // appears.
    EXPECT_EQ(w->restartCountdown.get(), 3);
    scheduler.advance(seconds(1));
    EXPECT_EQ(w->restartCountdown.get(), 2);
    scheduler.advance(seconds(1));
    EXPECT_EQ(w->restartCountdown.get(), 1);
    EXPECT_FALSE(called("relaunch"));
    scheduler.advance(seconds(1));
    EXPECT_TRUE(called("relaunch"));
    EXPECT_EQ(storedStep, rawValue(S::speechModel));
    // The step on screen does not move: the next one is stored for the new process to open.
    EXPECT_EQ(w->step.get(), S::accessibility);
}

TEST_F(OnboardingWindow, TheCountdownStopsAtOnceWhenTheRestartIsNoLongerNeeded) {
    grants.grantAll();
    grants.give([](SetupGrantsState& s) { s.needsRestartToType = true; });
    whisper.set(WhisperModelState::ready("base.en", 1));
    pending.set(S::accessibility);
    auto w = make();
    w->appear();
    EXPECT_EQ(w->restartCountdown.get(), 3);
    // Halfway through the second second, with the count at 2, so a tick is still outstanding when
    // the need goes away.
    scheduler.advance(milliseconds(1500));
    grants.give([](SetupGrantsState& s) { s.needsRestartToType = false; });
    EXPECT_EQ(w->restartCountdown.get(), std::nullopt);
    // More than the rest of the countdown: a tick left running would restart the app here. The
    // time also covers the usual 900 ms wait, which takes the step to done.
    scheduler.advance(seconds(5));
    EXPECT_FALSE(called("relaunch"));
    // Accessibility with posting held passes as any other grant.
    EXPECT_EQ(w->step.get(), S::done);
    // "Restart Quillotte" restarts at once, into done in a five-step run.
    w->disappear();
    // The first model has left the screen by now. Both share the same fakes, and the pending step
    // below is meant for this one.
    auto again = make();
    grants.give([](SetupGrantsState& s) { s.needsRestartToType = true; });
    pending.set(S::accessibility);
    again->appear();
    // No time has passed since appear, so the restart can only come from the button and not from
    // the countdown.
    again->performPrimaryAction();
    EXPECT_TRUE(called("relaunch"));
    // With the speech model ready its step is left out, so what follows accessibility is done.
    EXPECT_EQ(storedStep, rawValue(S::done));
}

TEST_F(OnboardingWindow, TheModelStepOffersTheDownloadAndApplesModel) {
    pending.set(S::speechModel);
    auto w = make();
    w->appear();
    ASSERT_EQ(w->step.get(), S::speechModel);
    EXPECT_EQ(w->primaryActionTitle(), "Download the model");
    // The download is one of two choices here, so its button is plain; after a failure the retry
    // is made prominent.
    EXPECT_EQ(w->primaryEmphasis(), SetupButtonEmphasis::bordered);
    EXPECT_TRUE(w->showsSecondaryButton());
    w->performPrimaryAction();
    EXPECT_TRUE(called("download"));
    whisper.set(WhisperModelState::downloading(0.4));
    EXPECT_EQ(w->primaryActionTitle(), std::nullopt);
    // Apple's model stays on offer during the download, so the user need not wait for it to
    // finish.
    EXPECT_TRUE(w->showsSecondaryButton());
    whisper.set(WhisperModelState::failed("no network"));
    EXPECT_EQ(w->primaryActionTitle(), "Try the download again");
    EXPECT_EQ(w->primaryEmphasis(), SetupButtonEmphasis::prominent);
    whisper.set(WhisperModelState::ready("base.en", 1));
    // With the model ready there is nothing left to choose, and the step passes after 900 ms like
    // a grant.
    EXPECT_FALSE(w->showsSecondaryButton());
    scheduler.advance(milliseconds(900));
    EXPECT_EQ(w->step.get(), S::done);
}

TEST_F(OnboardingWindow, ApplesModelIsStoredOnceAndTheEngineSwitchedEveryTime) {
    pending.set(S::speechModel);
    auto w = make();
    w->appear();
    // The fixture starts with a different engine, so this first choice has something to store.
    w->useAppleModel();
    EXPECT_EQ(engine, "apple.dictation-transcriber");
    EXPECT_EQ(w->step.get(), S::done);
    // Emptied so that the checks below see only the second choice; the first did store the engine.
    calls.clear();
    pending.set(S::speechModel);
    w->useAppleModel();
    // The identifier is already the chosen one, so the store is skipped. The switch still runs,
    // and the step moves on to done again.
    EXPECT_FALSE(called("store engine apple.dictation-transcriber")) << "stored again";
    EXPECT_TRUE(called("switchSpeechEngine"));
    EXPECT_EQ(w->step.get(), S::done);
}

TEST_F(OnboardingWindow, AForcedStepShowsASixStepFlowAndDoesNothingByItself) {
    grants.grantAll();
    grants.give([](SetupGrantsState& s) { s.needsRestartToType = true; });
    // The forced values differ from the fakes on purpose: the right is held there and a restart is
    // due, yet the model has to show neither.
    auto w = make(S::accessibility, false);
    w->appear();
    EXPECT_EQ(w->flow.get().count(), 6);
    EXPECT_EQ(w->step.get(), S::accessibility);
    EXPECT_FALSE(w->isSatisfied(S::accessibility));
    EXPECT_FALSE(w->restartNeeded());
    scheduler.advance(seconds(5));
    EXPECT_EQ(w->step.get(), S::accessibility);
    EXPECT_EQ(w->restartCountdown.get(), std::nullopt);
    // Coming to accessibility normally asks for the right, so an empty list shows that a forced
    // step leaves the system alone.
    EXPECT_TRUE(grants.calls.empty());
    auto model = make(S::speechModel, true);
    model->appear();
    // The fake still says not downloaded: a forced grant puts a made-up ready state on show
    // without touching the real one.
    EXPECT_EQ(model->shownModelState(), WhisperModelState::ready("large-v3-turbo", 0));
    EXPECT_EQ(model->primaryActionTitle(), std::nullopt);
    EXPECT_FALSE(model->showsSecondaryButton());
}

TEST_F(OnboardingWindow, LeavingTheScreenNeverTakesTheWindowCountBelowZero) {
    auto w = make();
    // A window that never appeared was not counted, so leaving must not subtract anything.
    w->disappear();
    EXPECT_EQ(openWindows, 0);
    w->appear();
    w->disappear();
    // Leaving twice counts once: the model has to remember whether it is on screen, and the sum
    // stays 1 - 1 = 0.
    w->disappear();
    EXPECT_EQ(openWindows, 0);
}

// The step that lets the trigger be seen speaks of the desktop's shortcut on
// a Wayland desktop that binds it, and keeps its own words elsewhere.
TEST_F(OnboardingWindow, TheTriggerStepIsWordedForTheSession) {
    auto w = make();
    const std::string own = stepTitle(S::inputMonitoring, "right Alt");
    // With no session known, the step keeps the same words as the plain stepTitle function.
    EXPECT_EQ(w->stepTitle(S::inputMonitoring), own);
    // On X11 the trigger is read through XInput2, so there is no desktop shortcut to speak of.
    session = platform::SessionAbilities{
        platform::DesktopSessionType::x11, {platform::TriggerSource::xInput2, ""}, true, true, true};
    EXPECT_EQ(w->stepTitle(S::inputMonitoring), own);
    session = platform::SessionAbilities{
        platform::DesktopSessionType::wayland, {platform::TriggerSource::shortcutsPortal, ""}, true, true, true};
    // The same model gives new words as soon as the session changes, since it asks for the
    // abilities each time.
    EXPECT_EQ(w->stepTitle(S::inputMonitoring), "Give the trigger its keys.");
    EXPECT_NE(w->stepDetail(S::inputMonitoring).find("choose right Alt"), std::string::npos)
        << w->stepDetail(S::inputMonitoring);
    // The other steps keep their words.
    EXPECT_EQ(w->stepTitle(S::microphone), stepTitle(S::microphone, "right Alt"));
}

} // namespace
} // namespace quillotte
