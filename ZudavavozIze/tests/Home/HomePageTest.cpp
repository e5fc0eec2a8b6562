#include "ZudavavozIze/Home/HomePage.h"

#include "DictationUI/Home/HomeHeroView.h"
#include "DictationUI/Home/HomePageView.h"
#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/Teach/TeachInvitationModel.h"
#include "TestSupport/Concurrency/ManualScheduler.h"
#include "ZudavavozIze/Home/HomeModel.h"
#include "ZudavavozIze/Session/ViewCatchUp.h"
#include "ZudavavozIze/Settings/AppSettings.h"
#include "ZudavavozIze/tests/Session/SessionHarness.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>

#include <cstdlib>

namespace quillotte {
namespace {

using A = HomeStatus::Action;
using H = HotkeyMonitorAvailability;

void ensureApplication() {
    if (QCoreApplication::instance()) return;
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "quillotte-home-page-test";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

class HomePageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ensureApplication();
        services.model = std::make_shared<HomeModel>(nullptr, DailyGoal::dictations(3));
        services.settings = &settings;
        services.main = &scheduler.main();
        services.clock = &scheduler.continuousClock();
        services.now = [] { return Date::fromUnixSeconds(1773316800); };
        services.triggerProblem = [this] { return problem; };
        services.openSettingsFor = [this](A action) { opened.push_back(action); };
        services.openSetup = [this] { ++setups; };
        services.relaunch = [this] { relaunchedWithStep = settings.pendingSetupStepAfterRestart.get(); };
    }
    // The page for the problem, and a press of its headline's button.
    void pressHeadline(std::optional<H> trigger) {
        problem = trigger;
        std::unique_ptr<QWidget> page(HomePage::make(services));
        scheduler.runUntilIdle();
        auto* view = dynamic_cast<HomePageView*>(page.get());
        ASSERT_TRUE(view && view->hero() && view->hero()->actionButton());
        view->hero()->actionButton()->click();
        scheduler.runUntilIdle();
    }

    ManualScheduler scheduler;
    AppSettings settings{SettingsStore::inMemory()};
    HomePage::Services services;
    std::optional<H> problem;
    std::vector<A> opened;
    int setups = 0;
    std::optional<std::int64_t> relaunchedWithStep;
};

TEST_F(HomePageTest, ARestartFromTheHeadlineNeverReopensTheSetup) {
    settings.pendingSetupStepAfterRestart.set(3);
    pressHeadline(H::needsRestartToTypeIntoOtherApps());
    EXPECT_EQ(relaunchedWithStep, 0) << "the pending step is cleared before the relaunch";
}

TEST_F(HomePageTest, TheHeadlinesFixesAreTheShellsOwn) {
    pressHeadline(H::unavailable("no XInput2"));
    EXPECT_EQ(setups, 1);
    // Without a rights probe the requests cannot answer: the settings page opens.
    pressHeadline(H::missingInputMonitoringPermission());
    pressHeadline(H::missingAccessibilityPermission());
    EXPECT_EQ(opened, (std::vector<A>{A::turnOnInputMonitoring, A::turnOnAccessibility}));
}

TEST_F(HomePageTest, AModelWithoutHistoryShowsAFirstRunAtOnce) {
    std::unique_ptr<QWidget> page(HomePage::make(services));
    scheduler.runUntilIdle();
    auto* view = dynamic_cast<HomePageView*>(page.get());
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->isFirstRun());
    EXPECT_FALSE(services.model->hasLoaded.get());
    settings.showsGuide.set(false);
    scheduler.runUntilIdle();
    EXPECT_FALSE(view->state()->showsGuide) << "the page follows the settings";
}

// The main window's home and the tray panel's are two pages over one set of
// services: the invitation one of them put up shows on the other, which
// may be opened later the same day.
TEST_F(HomePageTest, TheInvitationOnePagePutUpShowsOnTheOtherToo) {
    settings.hasCompletedOnboarding.set(true);
    services.invitation = HomePage::makeInvitation(settings);
    std::unique_ptr<QWidget> window(HomePage::make(services));
    scheduler.runUntilIdle();
    auto* first = dynamic_cast<HomePageView*>(window.get());
    ASSERT_TRUE(first && first->state());
    ASSERT_TRUE(first->state()->showsInvitation) << "a first showing";
    EXPECT_EQ(settings.teachInvitation.get().timesShown, 1);

    std::unique_ptr<QWidget> panel(HomePage::make(services));
    scheduler.runUntilIdle();
    auto* second = dynamic_cast<HomePageView*>(panel.get());
    ASSERT_TRUE(second && second->state());
    EXPECT_TRUE(second->state()->showsInvitation) << "the same card, not a second showing refused for today";
    EXPECT_EQ(settings.teachInvitation.get().timesShown, 1) << "counted once";

    services.invitation->dismiss();
    scheduler.runUntilIdle();
    EXPECT_FALSE(first->state()->showsInvitation);
    EXPECT_FALSE(second->state()->showsInvitation) << "declined on one page, gone from both";
}

// The session's stages run on the main thread: the page, which follows the
// session, draws nothing from the trigger's release until the text is in,
// and catches up after; a slow stage is shown all the same, a moment late.
TEST(HomePageFollowingTheSession, NothingIsDrawnWhileTheTextIsOnItsWay) {
    ensureApplication();
    SessionHarness h(/*ruleBasedCleanup=*/true);
    AppSettings settings{SettingsStore::inMemory()};
    HomePage::Services services;
    services.model = std::make_shared<HomeModel>(nullptr, DailyGoal::dictations(3));
    services.settings = &settings;
    services.session = h.coordinator;
    services.main = &h.scheduler.main();
    services.clock = &h.scheduler.continuousClock();
    services.now = [] { return Date::fromUnixSeconds(1773316800); };
    std::unique_ptr<QWidget> page(HomePage::make(services));
    h.scheduler.runUntilIdle();
    auto* view = dynamic_cast<HomePageView*>(page.get());
    ASSERT_TRUE(view);

    std::vector<int> drawnAtInsert;
    h.paste->onInsert = [&](const std::string&) { drawnAtInsert.push_back(view->rebuildCount()); };
    h.speech->result.text = "the meeting is on tuesday";
    h.hold();
    ASSERT_TRUE(h.state().is<SessionState::Listening>());
    const int drawnAtKeyUp = view->rebuildCount();
    h.release();
    ASSERT_TRUE(h.state().is<SessionState::Done>()) << caseName(h.state());
    EXPECT_EQ(drawnAtInsert, std::vector<int>{drawnAtKeyUp});
    EXPECT_GT(view->rebuildCount(), drawnAtKeyUp);

    // An engine that takes its time: the page shows that it writes.
    h.wait(seconds(5));
    h.speech->finishDelay = seconds(2);
    h.hold();
    h.release();
    ASSERT_TRUE(h.state().is<SessionState::Transcribing>()) << caseName(h.state());
    const int drawnAfterKeyUp = view->rebuildCount();
    h.wait(ViewCatchUp::longestHold + milliseconds(10));
    EXPECT_GT(view->rebuildCount(), drawnAfterKeyUp);
    const auto* title = view->hero()->findChild<TextBlock*>("homeTitle");
    ASSERT_TRUE(title);
    EXPECT_TRUE(title->text().startsWith("Writing it down")) << title->text().toStdString();
}

} // namespace
} // namespace quillotte
