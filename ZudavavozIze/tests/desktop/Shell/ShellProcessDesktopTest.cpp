// The application's shell as a user meets it on the test desktop: the real
// quillotte process with its icon in trayer's tray, its menu opened with a
// right click and walked with the keyboard, and its main window, which the
// test resizes and closes as a window manager would.
#include "Platform/Defaults/JsonFileUserDefaults.h"
#include "Platform/tests/desktop/helpers/support/BusNameHolder.h"
#include "Platform/tests/desktop/helpers/support/X11TestDesktop.h"
#include "ZudavavozIze/tests/desktop/Shell/ShellWindows.h"
#include "ZudavavozIze/tests/desktop/support/AppProcess.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace quillotte {
namespace {

namespace fs = std::filesystem;
using testing::AppProcess;
using testing::eventually;

constexpr unsigned keyUp = 111;
constexpr unsigned keyDown = 116;
constexpr unsigned keyReturn = 36;
constexpr unsigned keyEscape = 9;

class ShellProcess : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("QUILLOTTE_DESKTOP")) GTEST_SKIP() << "needs scripts/with-desktop.sh";
        desktop = testing::X11TestDesktop::connect();
        ASSERT_TRUE(desktop);
        home = fs::temp_directory_path() / ("quillotte-shell-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(home);
        fs::create_directories(home / "config");
    }
    void TearDown() override {
        app.reset();
        std::error_code error;
        if (!home.empty()) fs::remove_all(home, error);
    }

    // A user who has been through set-up: otherwise its window opens at the
    // start and counts as an open window too.
    void storeSetUpCompleted() {
        auto defaults = platform::JsonFileUserDefaults::open(home / "config" / "defaults.json");
        ASSERT_TRUE(defaults);
        ASSERT_TRUE(defaults->setValue("dictation.onboarding.completed", platform::DefaultsValue(true)));
    }
    void storePresentation(const std::string& mode) {
        std::ofstream(home / "config" / "defaults.json")
            << R"({"version": 1, "values": {"dictation.presentation.mode": {"string": ")" << mode << R"("}}})";
    }
    void start() {
        app = AppProcess::start({{}, {}, home});
        ASSERT_TRUE(app);
        ASSERT_TRUE(app->waitForLog("presentation "));
    }
    std::optional<testing::ShellWindow> waitForTrayIcon() {
        return testing::waitForTrayIcon(desktop->display(), app->pid());
    }
    // Right-clicks the icon and waits until the menu is on screen.
    bool openMenu() {
        auto icon = waitForTrayIcon();
        if (!icon) return false;
        testing::clickCentre(desktop->display(), *icon, 3);
        return eventually([&] { return testing::popupOf(desktop->display(), app->pid()).has_value(); });
    }
    std::optional<testing::ShellWindow> waitForMainWindow() {
        std::optional<testing::ShellWindow> window;
        eventually([&] { return (window = testing::mainWindowOf(desktop->display(), app->pid())).has_value(); });
        return window;
    }

    std::unique_ptr<testing::X11TestDesktop> desktop;
    fs::path home;
    std::unique_ptr<AppProcess> app;
};

TEST_F(ShellProcess, TheIconSitsInTheTrayWithItsTooltipAndQuitFromItsMenuEndsTheProcess) {
    start();
    ASSERT_TRUE(app->waitForLog("status item installed, tray available true"));
    EXPECT_TRUE(app->waitForLog(
        "status item waveform: Quillotte; tooltip: Quillotte. Click to open, right-click for the menu."));
    auto icon = waitForTrayIcon();
    ASSERT_TRUE(icon);
    EXPECT_GT(icon->width, 0);
    // No window of its own while only the tray shows it.
    EXPECT_FALSE(testing::mainWindowOf(desktop->display(), app->pid()));
    EXPECT_TRUE(app->waitForLog("activation policy accessory, open windows 0"));

    ASSERT_TRUE(openMenu());
    // "Quit Quillotte" stands above the divider and the next dictation's kind.
    desktop->tap(keyUp);
    desktop->tap(keyUp);
    desktop->tap(keyReturn);
    EXPECT_EQ(app->waitForExit(std::chrono::seconds(20)), std::optional<int>(0));
}

// The tray icon's tooltip and menu as the running application shows them;
// QUILLOTTE_SCREENSHOT_DIR keeps the pictures.
TEST_F(ShellProcess, TheTooltipSaysWhatTheClicksDoAndTheMenuOpensBesideIt) {
    start();
    ASSERT_TRUE(app->waitForLog("tap running, trigger"));
    ASSERT_TRUE(app->waitForLog(
        "status item waveform: Quillotte; tooltip: Quillotte. Click to open, right-click for the menu."));
    auto icon = waitForTrayIcon();
    ASSERT_TRUE(icon);
    const char* dir = std::getenv("QUILLOTTE_SCREENSHOT_DIR");
    if (dir) {
        // The tooltip's picture: the pointer rests on the icon until it
        // shows. Whether a tray host passes the hover on is the host's
        // business, so a missing tooltip only goes without its picture.
        std::optional<testing::ShellWindow> tip;
        int pointerX = -1, pointerY = -1;
        eventually(
            [&] {
                if (auto now = testing::trayIconOf(desktop->display(), app->pid())) icon = now;
                const int x = icon->x + icon->width / 2, y = icon->y + icon->height / 2;
                if (x != pointerX || y != pointerY) {
                    testing::movePointer(desktop->display(), icon->x + 1, icon->y + 1);
                    testing::movePointer(desktop->display(), x, y);
                    pointerX = x;
                    pointerY = y;
                }
                return (tip = testing::tooltipOf(desktop->display(), app->pid())).has_value();
            },
            std::chrono::seconds(5));
        if (tip) {
            EXPECT_TRUE(testing::saveScreenArea(
                desktop->display(), std::min(tip->x, icon->x) - 8, std::min(tip->y, icon->y) - 8,
                std::max(tip->x + tip->width, icon->x + icon->width) - std::min(tip->x, icon->x) + 16,
                std::max(tip->y + tip->height, icon->y + icon->height) - std::min(tip->y, icon->y) + 16,
                std::string(dir) + "/tray-tooltip.png"));
        }
    }
    testing::movePointer(desktop->display(), 640, 300);
    ASSERT_TRUE(openMenu());
    auto menu = testing::popupOf(desktop->display(), app->pid());
    ASSERT_TRUE(menu);
    EXPECT_TRUE(app->log().find("Hold right option") == std::string::npos);
    if (dir) {
        EXPECT_TRUE(testing::saveScreenArea(desktop->display(), menu->x - 8, menu->y - 8, menu->width + 16,
                                            menu->height + 16, std::string(dir) + "/tray-menu.png"));
    }
    desktop->tap(keyEscape);
    EXPECT_TRUE(eventually([&] { return !testing::popupOf(desktop->display(), app->pid()).has_value(); }));
    testing::movePointer(desktop->display(), 640, 300);
}

TEST_F(ShellProcess, ALeftClickOnTheIconDropsThePanelBesideItAndTheNextTakesItAway) {
    start();
    auto icon = waitForTrayIcon();
    ASSERT_TRUE(icon);
    testing::clickCentre(desktop->display(), *icon, 1);
    ASSERT_TRUE(app->waitForLog("panel shown"));
    std::optional<testing::ShellWindow> panel;
    ASSERT_TRUE(eventually([&] { return (panel = testing::panelOf(desktop->display(), app->pid())).has_value(); }));
    // Over the icon at the bottom of the screen, and reaching it sideways.
    EXPECT_LE(panel->y + panel->height, icon->y);
    EXPECT_LE(panel->x, icon->x + icon->width);
    EXPECT_FALSE(testing::mainWindowOf(desktop->display(), app->pid())) << "the panel is no window of its own";
    testing::clickCentre(desktop->display(), *icon, 1);
    EXPECT_TRUE(app->waitForLog("panel hidden"));
}

// A second start in the window presentation brings the closed main window
// back (the first start's window was closed by the user).
TEST_F(ShellProcess, ASecondStartBringsTheClosedMainWindowBack) {
    storePresentation("dockWindow");
    start();
    auto window = waitForMainWindow();
    ASSERT_TRUE(window);
    testing::requestClose(desktop->display(), window->id);
    ASSERT_TRUE(app->waitForLog("main window closed"));
    auto second = AppProcess::start({{}, {}, home});
    ASSERT_TRUE(second);
    EXPECT_EQ(second->waitForExit(), 0);
    EXPECT_TRUE(app->waitForLog("reopen, visible windows"));
    EXPECT_TRUE(eventually([&] { return app->countInLog("main window shown") == 2; }))
        << "shown at the start and again for the second";
    EXPECT_TRUE(waitForMainWindow().has_value()) << "the window is on screen again";
    EXPECT_EQ(app->terminate(), std::optional<int>(0));
}

// A process that is not Quillotte holds the application's name on the bus:
// the start ends with a failure and says why, rather than quietly.
TEST_F(ShellProcess, AStrangerHoldingTheBusNameMakesTheStartFailAndSayWhy) {
    auto stranger = testing::BusNameHolder::hold("com.zop.quillotte");
    ASSERT_TRUE(stranger);
    auto refused = AppProcess::start({{}, {}, home});
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->waitForExit(), std::optional<int>(1));
    EXPECT_EQ(refused->countInLog("quillotte: another process owns the name com.zop.quillotte on the session bus: "
                                  "process " +
                                  std::to_string(getpid())),
              1u)
        << refused->log();
    EXPECT_EQ(refused->countInLog("launched, onboarding completed"), 0u);

    // Once the name is free the application starts as usual.
    stranger.reset();
    start();
    EXPECT_EQ(app->terminate(), std::optional<int>(0));
}

TEST_F(ShellProcess, TheWindowPresentationOpensTheWindowAtItsDefaultSizeAndRemembersItsFrame) {
    storePresentation("dockWindow");
    start();
    EXPECT_TRUE(app->waitForLog("presentation dockWindow, status item true"));
    auto window = waitForMainWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->width, 1080);
    EXPECT_TRUE(app->waitForLog("content 1080x680")) << "1080 x 680 under the menu bar and the toolbar";
    EXPECT_GT(testing::chromeOfMainWindow(*window), 52);
    EXPECT_TRUE(app->waitForLog("activation policy regular, open windows 1"));

    testing::moveResize(desktop->display(), window->id, 40, 30, 1200, 720);
    ASSERT_TRUE(eventually([&] {
        auto now = testing::mainWindowOf(desktop->display(), app->pid());
        return now && now->width == 1200 && now->height == 720;
    }));
    // Closed as a window manager closes it: the frame is kept then (X
    // delivers the resize to the application before the close).
    testing::requestClose(desktop->display(), window->id);
    ASSERT_TRUE(app->waitForLog("main window closed"));
    ASSERT_EQ(app->terminate(), std::optional<int>(0));

    start();
    auto again = waitForMainWindow();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->width, 1200);
    EXPECT_EQ(again->height, 720);
    EXPECT_EQ(again->x, 40);
    EXPECT_EQ(again->y, 30);
}

TEST_F(ShellProcess, ClosingTheLastWindowInTheTrayPresentationLeavesOnlyTheTrayIcon) {
    storeSetUpCompleted();
    start();
    ASSERT_TRUE(app->waitForLog("status item installed"));
    ASSERT_TRUE(openMenu());
    // Enabled rows from the top: "Check permissions…", "Pause dictation",
    // "Show Quillotte Window".
    desktop->tap(keyDown);
    desktop->tap(keyDown);
    desktop->tap(keyDown);
    desktop->tap(keyReturn);
    auto window = waitForMainWindow();
    ASSERT_TRUE(window);
    EXPECT_TRUE(app->waitForLog("activation policy regular, open windows 1"));

    // Each page of the sidebar, chosen with the keyboard once the window
    // has the keys.
    ASSERT_TRUE(eventually([&] { return testing::hasInputFocus(desktop->display(), window->id); }));
    for (const char* page : {"history", "insights", "voice", "rules", "kinds", "commands"}) {
        desktop->tap(keyDown);
        EXPECT_TRUE(app->waitForLog(std::string("main window page ") + page)) << page;
    }

    const std::string trayOnly = "activation policy accessory, open windows 0";
    const std::size_t before = app->countInLog(trayOnly);
    testing::requestClose(desktop->display(), window->id);
    EXPECT_TRUE(app->waitForLog("main window closed"));
    EXPECT_TRUE(eventually([&] { return app->countInLog(trayOnly) > before; }));
    EXPECT_TRUE(eventually([&] { return !testing::mainWindowOf(desktop->display(), app->pid()); }));
    EXPECT_TRUE(testing::trayIconOf(desktop->display(), app->pid()));
    EXPECT_FALSE(app->waitForExit(std::chrono::milliseconds(500)));
}

// History… in the tray's menu and Ctrl+Y in the main window show the
// History page where the presentation shows its pages: in the panel in the
// tray presentation, in the main window in the window presentation. Neither
// opens the History window of its own.
TEST_F(ShellProcess, HistoryFromTheMenuAndCtrlYShowTheHistoryPageWhereThePresentationShowsPages) {
    const std::string historyPage = "main window page history";
    const auto chooseHistoryFromTheMenu = [&] {
        ASSERT_TRUE(openMenu());
        // From the bottom: the next dictation's kind, "Quit Quillotte",
        // "About Quillotte", "Settings…", then "History…".
        for (int i = 0; i < 5; ++i) desktop->tap(keyUp);
        desktop->tap(keyReturn);
    };

    storeSetUpCompleted();
    start();
    ASSERT_TRUE(app->waitForLog("status item installed"));
    chooseHistoryFromTheMenu();
    EXPECT_TRUE(app->waitForLog("panel shown")) << app->log();
    EXPECT_TRUE(app->waitForLog(historyPage)) << app->log();
    EXPECT_FALSE(testing::mainWindowOf(desktop->display(), app->pid()));
    ASSERT_EQ(app->terminate(), std::optional<int>(0));
    EXPECT_EQ(app->countInLog("history window shown"), 0u);

    storePresentation("dockWindow");
    storeSetUpCompleted();
    start();
    auto window = waitForMainWindow();
    ASSERT_TRUE(window);
    desktop->makeFrontmost(window->id);
    ASSERT_TRUE(eventually([&] { return testing::hasInputFocus(desktop->display(), window->id); }));
    const unsigned control = XKeysymToKeycode(desktop->display(), XK_Control_L);
    const unsigned keyY = XKeysymToKeycode(desktop->display(), XK_y);
    desktop->press(control);
    desktop->tap(keyY);
    desktop->release(control);
    EXPECT_TRUE(app->waitForLog(historyPage)) << app->log();
    // Back home with Ctrl+N, then History… from the menu shows the page again.
    const unsigned keyN = XKeysymToKeycode(desktop->display(), XK_n);
    const std::size_t home = app->countInLog("main window page home");
    desktop->press(control);
    desktop->tap(keyN);
    desktop->release(control);
    EXPECT_TRUE(app->waitForCount("main window page home", home + 1)) << app->log();
    const std::size_t shown = app->countInLog(historyPage);
    chooseHistoryFromTheMenu();
    EXPECT_TRUE(app->waitForCount(historyPage, shown + 1)) << app->log();
    ASSERT_EQ(app->terminate(), std::optional<int>(0));
    EXPECT_EQ(app->countInLog("history window shown"), 0u);
    EXPECT_EQ(app->countInLog("panel shown"), 0u);
}

TEST_F(ShellProcess, AboutFromTheMenuShowsTheAboutWindowCountedAmongTheOpenWindows) {
    storeSetUpCompleted();
    start();
    ASSERT_TRUE(app->waitForLog("status item installed"));
    ASSERT_TRUE(openMenu());
    // From the bottom: the next dictation's kind, "Quit Quillotte", then
    // "About Quillotte".
    desktop->tap(keyUp);
    desktop->tap(keyUp);
    desktop->tap(keyUp);
    desktop->tap(keyReturn);
    std::optional<testing::ShellWindow> about;
    ASSERT_TRUE(eventually([&] {
        for (const auto& w : testing::windowsOf(desktop->display(), app->pid()))
            if (w.name == "About Quillotte" && w.isViewable && !w.isInTray) about = w;
        return about.has_value();
    }));
    EXPECT_EQ(about->width, 560);
    EXPECT_EQ(about->height, 480);
    EXPECT_TRUE(app->waitForLog("about window shown, reading scale 1.00"));
    EXPECT_TRUE(app->waitForLog("activation policy regular, open windows 1"));

    const std::string trayOnly = "activation policy accessory, open windows 0";
    const std::size_t before = app->countInLog(trayOnly);
    testing::requestClose(desktop->display(), about->id);
    EXPECT_TRUE(app->waitForLog("about window closed"));
    EXPECT_TRUE(eventually([&] { return app->countInLog(trayOnly) > before; }));
}

} // namespace
} // namespace quillotte
