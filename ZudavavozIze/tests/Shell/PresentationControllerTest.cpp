/*
 * Runs the presentation controller against fake surfaces, a tray icon, a panel and a main window,
 * and checks which of them each setting, click and destination brings up. The controller makes the
 * surfaces through the makers it is handed and owns them, while the tests watch them through plain
 * pointers. Changes to settings, permissions and pause are observed through the harness's
 * scheduler, so a test changes a value, runs the scheduler until idle and only then looks. The
 * panel and the window share one selection, whose presenter says which of the two shows the
 * settings. The open-window count is static in the activation policy, so it is reset around each
 * use.
 */
#include "ZudavavozIze/App/Shell/PresentationController.h"

#include "ZudavavozIze/App/AppEnvironment.h"
#include "ZudavavozIze/History/HistoryStoreBackend.h"
#include "ZudavavozIze/Home/HomeModel.h"
#include "ZudavavozIze/Presentation/ActivationPolicy.h"
#include "ZudavavozIze/Settings/AppSettings.h"
#include "ZudavavozIze/tests/App/EnvironmentHarness.h"
#include "ZudavavozIze/tests/History/FakeHistoryBackend.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

using testing::EnvironmentHarness;
using D = PresentationController::Destination;

// Keeps the last symbol, label and highlight it was given, for the tests to read back.
struct FakeStatusItem final : StatusItemHosting {
    bool installed = false;
    int installs = 0;
    std::string symbol, label;
    bool highlighted = false;
    void install() override {
        if (!installed) ++installs;
        installed = true;
    }
    void uninstall() override { installed = false; }
    bool isInstalled() const override { return installed; }
    void setSymbol(const std::string& n, const std::string& l) override {
        // A symbol set before the icon is installed is dropped, so a test that finds one also
        // shows that the controller installed the icon first.
        if (!installed) return;
        symbol = n, label = l;
    }
    void setHighlighted(bool on) override { highlighted = on; }
};

// Borrows the selection it is made with and writes the page there, so a page opened in the panel
// shows up in the window's selection. It must not outlive that selection.
struct FakePanel final : HomePanelHosting {
    MainWindowSelection& selection;
    bool shown = false;
    explicit FakePanel(MainWindowSelection& s) : selection(s) {}
    void show(std::optional<MainWindowItem> item) override {
        if (item) selection.item.set(*item);
        // The callback runs only on a real change, so showing an open panel again reports nothing.
        // It runs before the flag is updated, and isShown still gives the old answer inside it.
        if (!shown && onVisibilityChange) onVisibilityChange(true);
        shown = true;
    }
    void hide() override {
        if (shown && onVisibilityChange) onVisibilityChange(false);
        shown = false;
    }
    bool isShown() const override { return shown; }
};

// Counts in the activation policy as the Qt window does.
struct FakeWindow final : MainWindowHosting {
    // This is the selection the panel borrows too, so the tests read it here whichever surface
    // shows the page.
    MainWindowSelection s;
    bool visible = false;
    int shows = 0;
    MainWindowSelection& selection() override { return s; }
    void showMainWindow(std::optional<MainWindowItem> item) override {
        if (item) s.item.set(*item);
        // Each request to show is counted, even for a window already open, so a test can prove
        // that none was made. The activation policy hears only of a real opening.
        ++shows;
        if (!visible) {
            visible = true;
            ActivationPolicy::windowOpened();
        }
    }
    bool isMainWindowShown() const override { return visible; }
    // Counts the window back without looking at the flag, so call it only while the window is
    // visible.
    void close() {
        visible = false;
        ActivationPolicy::windowClosed();
    }
    // These numbers equal the controller's own fallback, so a test that must tell the two apart
    // sets another body first.
    PanelBody body{1080, 680, 52};
    PanelBody panelBody() override { return body; }
};

// The surfaces the controller makes, as fakes it owns; `item`, `window`
// and `panel` point at them once made.
struct Shell {
    // Declared first and so destroyed last: the controller works on the environment held in here.
    EnvironmentHarness h;
    // The controller owns all three, so these pointers are valid only from make until the
    // controller is reset.
    FakeStatusItem* item = nullptr;
    FakeWindow* window = nullptr;
    FakePanel* panel = nullptr;
    std::shared_ptr<HomeModel> windowHome, panelHome;
    std::shared_ptr<PresentationController> controller;

    // The values are in the settings storage before any environment is made, so the controller
    // finds them at launch and not as a later change.
    explicit Shell(InMemorySettingsStorage::Values values = {}) : h(std::move(values)) {
        ActivationPolicy::resetForTesting();
    }
    ~Shell() {
        // The controller goes first, while the environment it refers to is alive, and the policy
        // is reset after it, so nothing the controller does on its way out is left in the count.
        controller.reset();
        ActivationPolicy::resetForTesting();
    }
    // Makes an environment only if the test has not, so a test that needs a store or a goal
    // beforehand calls h.make itself. With no backend given, the choice is left to the controller.
    PresentationController& make(std::shared_ptr<HistoryBackend> backend = nullptr) {
        if (!h.environment) h.make();
        // The makers capture this Shell and note each raw pointer before ownership passes to the
        // controller, so the Shell has to stay where it is while they can run.
        PresentationController::Makers makers;
        makers.statusItem = [this] {
            auto made = std::make_unique<FakeStatusItem>();
            item = made.get();
            return made;
        };
        makers.mainWindow = [this](std::shared_ptr<HomeModel> home) {
            windowHome = std::move(home);
            auto made = std::make_unique<FakeWindow>();
            window = made.get();
            return made;
        };
        makers.panel = [this](std::shared_ptr<HomeModel> home, MainWindowSelection& selection) {
            panelHome = std::move(home);
            auto made = std::make_unique<FakePanel>(selection);
            panel = made.get();
            return made;
        };
        controller = PresentationController::makeForTesting(*h.environment, std::move(makers), std::move(backend));
        return *controller;
    }
};

// The stored form of the window presentation, with or without the tray icon beside it.
InMemorySettingsStorage::Values inDock(bool keepsIcon) {
    return {{"presentation.mode", SettingValue::ofString("dockWindow")},
            {"presentation.keepsMenuBarIcon", SettingValue::ofBool(keepsIcon)}};
}

// Made from the environment alone: one home model, read through the backend
// given (else the environment's history store) against today's goal, for
// the window and the panel, and the panel on the window's own selection.
TEST(PresentationController, MakesTheWindowAndThePanelOverOneModelAndOneSelection) {
    Shell s;
    s.h.make();
    // Set before the controller is made, and different from what a test would get by leaving it
    // alone, so the model's goal must come from these settings.
    s.h.settings->dailyGoal = DailyGoal::words(250);
    auto backend = std::make_shared<testing::FakeHistoryBackend>();
    auto& c = s.make(backend);
    EXPECT_EQ(&c.environment(), s.h.environment.get());
    ASSERT_TRUE(c.homeModel());
    EXPECT_EQ(s.windowHome, c.homeModel());
    EXPECT_EQ(s.panelHome, c.homeModel());
    EXPECT_EQ(c.homeModel()->backend(), backend);
    EXPECT_EQ(c.homeModel()->goal(), DailyGoal::words(250));
    EXPECT_EQ(&s.panel->selection, &s.window->s) << "one selection for both hosts";
    EXPECT_FALSE(c.isPanelShown());
    EXPECT_FALSE(s.item->installed) << "installed only by apply";

    // The panel borrows the window's body while the controller lives.
    s.window->body = PanelBody{1200, 760, 60};
    ASSERT_TRUE(s.panel->bodyMetrics);
    EXPECT_EQ(s.panel->bodyMetrics(), (PanelBody{1200, 760, 60}));
    // The callbacks are copied out because the surfaces that hold them die with the controller.
    // The copies then play a late call from a surface.
    std::function<PanelBody()> metrics = s.panel->bodyMetrics;
    std::function<void(bool)> visibility = s.panel->onVisibilityChange;
    std::function<void()> click = s.item->onLeftClick;
    s.controller.reset();
    // The window last said 1200 by 760 with 60, so getting 1080, 680 and 52 shows that the answer
    // no longer comes from it.
    EXPECT_EQ(metrics(), (PanelBody{1080, 680, 52})) << "the fallback once the controller is gone";
    // Neither call has a result to compare: they pass by returning without touching the controller
    // that is gone.
    visibility(true);
    click();

    Shell fromStore;
    fromStore.h.make(AppEnvironment::Options{true, true});
    ASSERT_TRUE(fromStore.h.environment->store().historyStore());
    fromStore.make();
    EXPECT_TRUE(std::dynamic_pointer_cast<HistoryStoreBackend>(fromStore.controller->homeModel()->backend()))
        << "the environment's history store, with no backend given";

    // An environment made without options opens no store, so there is nothing to build a backend
    // on and the home model is left without one.
    Shell closed;
    closed.make();
    EXPECT_FALSE(closed.controller->homeModel()->backend()) << "no store open: the model reads nothing";
}

// With no stored values the presentation is the tray. The window object exists all the same, as
// its selection is used by the panel, but it is never asked to show.
TEST(PresentationController, LaunchingInTheTrayInstallsTheIconAndOpensNoWindow) {
    Shell s;
    auto& c = s.make();
    c.apply(true);
    EXPECT_TRUE(s.item->installed);
    EXPECT_EQ(s.item->symbol, "waveform");
    EXPECT_EQ(s.item->label, "Quillotte");
    EXPECT_EQ(s.window->shows, 0);
    EXPECT_EQ(ActivationPolicy::current(), ActivationPolicy::Policy::accessory);
    EXPECT_EQ(s.window->s.presenter.get(), MainWindowPresenter::panel);
    EXPECT_TRUE(s.h.logged("presentation menuBarPanel, status item true", "Presentation"));
}

// The opposite launch: the window opens and counts as 1, which makes the policy regular, and no
// icon is installed because the setting does not keep it.
TEST(PresentationController, LaunchingInTheWindowWithoutTheIconShowsOnlyTheWindow) {
    Shell s(inDock(false));
    auto& c = s.make();
    c.apply(true);
    EXPECT_FALSE(s.item->installed);
    EXPECT_TRUE(s.window->visible);
    EXPECT_EQ(ActivationPolicy::current(), ActivationPolicy::Policy::regular);
    EXPECT_EQ(s.window->s.presenter.get(), MainWindowPresenter::window);
    EXPECT_TRUE(s.h.logged("presentation dockWindow, status item false", "Presentation"));
}

// One run through the settings in sequence, each step resting on the state the last one left. Each
// change is seen only after the scheduler has run.
TEST(PresentationController, FollowsTheSettingsAsTheyChange) {
    Shell s;
    auto& c = s.make();
    c.apply(true);
    c.trackPresentationSettings();
    AppSettings& settings = *s.h.settings;
    settings.keepsMenuBarIconInDock = false;
    s.h.scheduler.runUntilIdle();
    EXPECT_TRUE(s.item->installed) << "the tray presentation keeps its icon";

    // The panel is opened first so that the switch to the window has something to hide.
    c.open(D::home);
    ASSERT_TRUE(s.panel->shown);
    settings.presentationMode = AppPresentationMode::dockWindow;
    s.h.scheduler.runUntilIdle();
    EXPECT_FALSE(s.panel->shown);
    EXPECT_TRUE(s.window->visible);
    // The choice not to keep the icon was stored while the tray overruled it. It takes effect as
    // soon as the tray presentation is left.
    EXPECT_FALSE(s.item->installed);
    settings.keepsMenuBarIconInDock = true;
    s.h.scheduler.runUntilIdle();
    EXPECT_TRUE(s.item->installed);

    settings.presentationMode = AppPresentationMode::menuBarPanel;
    s.h.scheduler.runUntilIdle();
    EXPECT_TRUE(s.window->visible) << "going back to the tray leaves the window open";
    // The window still open keeps the count at 1, so the policy stays regular in the tray
    // presentation. Closing it brings the count to 0 and the policy to accessory.
    EXPECT_EQ(ActivationPolicy::current(), ActivationPolicy::Policy::regular);
    s.window->close();
    EXPECT_EQ(ActivationPolicy::current(), ActivationPolicy::Policy::accessory);
}

// Going back to the tray from the settings open in the main window: the
// window stays open, and the settings box is the panel's from now on.
TEST(PresentationController, BackInTheTrayTheSettingsBoxIsThePanels) {
    Shell s(inDock(true));
    auto& c = s.make();
    c.apply(true);
    c.trackPresentationSettings();
    c.open(D::settings);
    ASSERT_TRUE(s.window->visible);
    ASSERT_EQ(s.window->s.presenter.get(), MainWindowPresenter::window);
    s.h.settings->presentationMode = AppPresentationMode::menuBarPanel;
    s.h.scheduler.runUntilIdle();
    EXPECT_TRUE(s.window->visible) << "switching back to the tray closes no window";
    EXPECT_EQ(s.window->s.presenter.get(), MainWindowPresenter::panel);
    // The switch only names the panel as the place for the settings. The panel itself waits for
    // the next request.
    EXPECT_FALSE(s.panel->shown);
    c.open(D::settings);
    EXPECT_TRUE(s.panel->shown);
    EXPECT_EQ(s.window->s.presenter.get(), MainWindowPresenter::panel);
}

// A click on the tray icon toggles the panel, beside a main window too.
TEST(PresentationController, TheIconTogglesThePanelInEitherPresentation) {
    Shell s(inDock(true));
    auto& c = s.make();
    c.apply(true);
    // Launching in this presentation opened the window, so it is closed first. Otherwise the test
    // could not see that a click leaves it alone.
    s.window->close();
    s.item->onLeftClick();
    EXPECT_TRUE(s.panel->shown);
    EXPECT_FALSE(s.window->visible);
    s.item->onLeftClick();
    EXPECT_FALSE(s.panel->shown);

    Shell tray;
    tray.make().apply(true);
    tray.item->onLeftClick();
    EXPECT_TRUE(tray.panel->shown);
    EXPECT_FALSE(tray.window->visible);
    tray.item->onLeftClick();
    EXPECT_FALSE(tray.panel->shown);
}

// Each block has its own Shell, and the first is destroyed before the second is made, as both
// count in the same static policy.
TEST(PresentationController, RoutesPagesToThePanelOrTheWindow) {
    {
        Shell s;
        auto& c = s.make();
        c.apply(true);
        c.open(D::insights);
        EXPECT_TRUE(s.panel->shown);
        EXPECT_TRUE(c.isPanelShown());
        EXPECT_TRUE(s.item->highlighted);
        EXPECT_EQ(s.window->s.item.get(), MainWindowItem::insights);
        c.open(D::settings);
        EXPECT_EQ(s.window->s.item.get(), MainWindowItem::insights) << "the page is kept";
        EXPECT_TRUE(s.window->s.settingsShownIn(MainWindowPresenter::panel));
        EXPECT_FALSE(s.window->s.settingsShownIn(MainWindowPresenter::window));
        // Opening a page also leaves the settings, which would otherwise still cover it.
        c.showVoicePage();
        EXPECT_FALSE(s.window->s.isShowingSettings.get());
        EXPECT_EQ(s.window->s.item.get(), MainWindowItem::voice);
        // The window's own settings row named the window; the tray's
        // Settings… brings the panel forward, so the settings show there.
        s.window->s.presenter.set(MainWindowPresenter::window);
        c.open(D::settings);
        EXPECT_TRUE(s.window->s.settingsShownIn(MainWindowPresenter::panel));
        s.window->s.isShowingSettings.set(false);
        EXPECT_EQ(s.window->shows, 0);
        s.panel->hide();
        // A second start in the tray presentation changes nothing and
        // answers the flag it was given.
        EXPECT_FALSE(c.showMainWindow(false));
        EXPECT_TRUE(c.showMainWindow(true));
        EXPECT_FALSE(s.panel->shown);
        EXPECT_EQ(s.window->shows, 0) << "and no window";
    }
    {
        Shell s(inDock(true));
        auto& c = s.make();
        c.apply(true);
        s.window->close();
        // Opened directly and with no page, so the selection stays as it was and the controller
        // learns of the panel only through its visibility callback.
        s.panel->show(std::nullopt);
        c.open(D::history);
        EXPECT_FALSE(s.panel->shown) << "the panel goes before the window shows the page";
        EXPECT_EQ(s.window->s.item.get(), MainWindowItem::history);
        c.open(D::settings);
        EXPECT_TRUE(s.window->s.settingsShownIn(MainWindowPresenter::window));
        s.window->close();
        // Here the same call does act: with no window visible it shows the main window, and the
        // answer is still false.
        EXPECT_FALSE(c.showMainWindow(false));
        EXPECT_TRUE(s.window->visible) << "a click on the taskbar entry brings a closed window back";
    }
}

// The click names no page, so the panel comes back on whatever the shared selection last held,
// here the history.
TEST(PresentationController, ALeftClickTogglesThePanelOnItsLastPage) {
    Shell s;
    auto& c = s.make();
    c.apply(true);
    c.open(D::history);
    s.item->onLeftClick();
    EXPECT_FALSE(s.panel->shown);
    s.item->onLeftClick();
    EXPECT_TRUE(s.panel->shown);
    EXPECT_EQ(s.window->s.item.get(), MainWindowItem::history);
}

TEST(PresentationController, TheIconFollowsPauseAtOnce) {
    Shell s;
    auto& c = s.make();
    c.apply(true);
    // Called once before the pause and not again after it, so the new symbol must arrive by
    // observation when the scheduler runs.
    c.refreshStatusSymbol();
    s.h.environment->coordinator()->setPaused(true);
    s.h.scheduler.runUntilIdle();
    EXPECT_EQ(s.item->symbol, "waveform.slash");
    EXPECT_EQ(s.item->label, "Quillotte, paused");
    // The icon and the readout name different symbols for the same state, so both are checked.
    EXPECT_EQ(c.statusLine().symbolName, "pause.fill");
    EXPECT_EQ(c.statusLine().title, "Paused");
}

// The window's readout follows every input of the status while it is shown:
// a right taken away, a preparation that starts, the trigger's problem.
TEST(PresentationController, TheReadoutFollowsWhatKeepsDictationFromWorking) {
    Shell s;
    auto& c = s.make();
    std::vector<StatusReadoutState> shown;
    // Set before the controller is applied, so the first status is caught too. The tests read only
    // the last entry, as the number of updates is not part of the promise.
    c.onStatusLine = [&](const StatusReadoutState& status) { shown.push_back(status); };
    AppEnvironment& env = *s.h.environment;
    // Without the microphone the readout would name that and never reach "Ready".
    env.permissions().microphone.set(PermissionState::granted);
    c.apply(true);
    c.refreshStatusSymbol();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().title, "Ready");
    EXPECT_EQ(shown.back().detail, std::optional<std::string>("Hold right Alt to dictate."));
    env.permissions().microphone.set(PermissionState::denied);
    s.h.scheduler.runUntilIdle();
    EXPECT_EQ(shown.back().title, "The microphone is off.");
    // Each cause is cleared before the next one is set, so every title is owed to a single cause
    // and the test does not depend on which would win.
    env.permissions().microphone.set(PermissionState::granted);
    env.trigger().hotkeyProblem.set(HotkeyMonitorAvailability::needsRestartToTypeIntoOtherApps());
    s.h.scheduler.runUntilIdle();
    EXPECT_EQ(shown.back().title, "Quillotte cannot type into other apps yet.");
    EXPECT_EQ(shown.back().symbolName, "arrow.clockwise");
    env.trigger().hotkeyProblem.set(std::nullopt);
    env.speech().speechModelPreparation.set(SpeechModelPreparationProgress{});
    s.h.scheduler.runUntilIdle();
    EXPECT_EQ(shown.back().title, "Preparing the speech model");
}

// The done line's detail: a bare count with "word" only for one, and the
// raw transcript named when the clean-up did not run.
TEST(PresentationController, TheDoneDetailCountsWordsAndNamesARawTranscript) {
    struct Case {
        std::int64_t words;
        bool raw;
        std::string detail;
    };
    // Zero takes the plural, so 0 gives "+0 words" and 1 gives "+1 word". The note on the raw
    // transcript follows the count after a comma and does not change its form.
    for (const Case& c : {Case{0, false, "+0 words"}, Case{1, false, "+1 word"}, Case{2, false, "+2 words"},
                          Case{12, true, "+12 words, raw transcript"}, Case{1, true, "+1 word, raw transcript"}})
        EXPECT_EQ(PresentationController::doneDetail(c.words, c.raw), c.detail) << c.words << " " << c.raw;
}

TEST(ActivationPolicy, IsTrayOnlyInTheTrayPresentationWithNoWindowOpen) {
    ActivationPolicy::resetForTesting();
    int activations = 0;
    // The first function ignores the policy it is told, and the second counts activations. It
    // holds a reference to a local, so the backend must not be called once the test has ended.
    ActivationPolicy::setBackend({[](ActivationPolicy::Policy) {}, [&] { ++activations; }});
    ActivationPolicy::presentsInMenuBar = true;
    ActivationPolicy::update();
    EXPECT_EQ(ActivationPolicy::current(), ActivationPolicy::Policy::accessory);
    ActivationPolicy::windowOpened();
    ActivationPolicy::windowOpened();
    EXPECT_EQ(ActivationPolicy::current(), ActivationPolicy::Policy::regular);
    // Two windows opened but one activation: only the step from 0 to 1 turned the policy regular,
    // and the step from 1 to 2 changed nothing.
    EXPECT_EQ(activations, 1);
    ActivationPolicy::windowClosed();
    EXPECT_EQ(ActivationPolicy::current(), ActivationPolicy::Policy::regular);
    ActivationPolicy::windowClosed();
    EXPECT_EQ(ActivationPolicy::current(), ActivationPolicy::Policy::accessory);
    // One close more than there were opens. Had the count gone to -1, the next open would make it
    // 0 and not 1.
    ActivationPolicy::windowClosed();
    EXPECT_EQ(ActivationPolicy::openWindowCount, 0) << "never below zero";
    ActivationPolicy::windowOpened();
    EXPECT_EQ(ActivationPolicy::openWindowCount, 1);
    ActivationPolicy::presentsInMenuBar = false;
    // The count falls from 1 to 0 as before, but with the tray presentation off that no longer
    // makes the policy accessory.
    ActivationPolicy::windowClosed();
    EXPECT_EQ(ActivationPolicy::current(), ActivationPolicy::Policy::regular) << "the window presentation stays";
    EXPECT_EQ(activations, 2) << "each turn to regular activates, a turn to tray only nothing";
    ActivationPolicy::resetForTesting();
}

} // namespace
} // namespace quillotte
