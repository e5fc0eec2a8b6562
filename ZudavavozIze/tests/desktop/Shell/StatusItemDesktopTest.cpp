// The status item over a real QSystemTrayIcon in trayer's tray: the icon is
// embedded with its symbol drawn, its tooltip says what the clicks do, and a
// right click opens the menu built at that moment for the trigger's problem.
#include "Platform/Panel/X11PanelWindowServices.h"
#include "Platform/Qt/QtMainExecutor.h"
#include "Platform/tests/desktop/helpers/support/EventPump.h"
#include "Platform/tests/desktop/helpers/support/X11TestDesktop.h"
#include "ZudavavozIze/App/Shell/StatusItemController.h"
#include "ZudavavozIze/App/Tray/TrayIcon.h"
#include "ZudavavozIze/App/Tray/TrayMenu.h"
#include "ZudavavozIze/Formatting/AppFormattingCenter.h"
#include "ZudavavozIze/Formatting/ToneOverrideSlot.h"
#include "ZudavavozIze/Presentation/MenuBarMenu.h"
#include "ZudavavozIze/tests/desktop/Shell/ShellWindows.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QPixmap>
#include <QSystemTrayIcon>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <unistd.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace quillotte {
namespace {

using A = HotkeyMonitorAvailability;

// Runs the icon inside the test process itself, so its windows are looked up by getpid() and Qt's
// events have to be pumped while a test waits; a plain sleep would hold up the icon too. The menu
// is built on the formatting centre and the executor, and the controller on the menu, which fixes
// the order of creation and of removal.
class StatusItemOnDesktop : public ::testing::Test {
protected:
    // Makes the QApplication once per process and leaves it alive to the end, unless another suite
    // has made one. It keeps references to argc and argv, so these are static.
    static void SetUpTestSuite() {
        if (QCoreApplication::instance()) return;
        static int argc = 1;
        static char name[] = "quillotte-shell-tests";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
    }
    void SetUp() override {
        if (!std::getenv("QUILLOTTE_DESKTOP")) GTEST_SKIP() << "needs scripts/with-desktop.sh";
        desktop = testing::X11TestDesktop::connect();
        ASSERT_TRUE(desktop);
        center = std::make_unique<AppFormattingCenter>(std::make_shared<ToneOverrideSlot>());
        menu = std::make_unique<TrayMenu>(*center, main, [] {});
        item = std::make_unique<StatusItemController>(*menu);
    }
    // The controller goes before the menu it was built on. This runs after a skipped SetUp too,
    // where both pointers are still null and resetting them does nothing. The pump lets Qt work
    // through what the removal queued before the next test.
    void TearDown() override {
        item.reset();
        menu.reset();
        pump(std::chrono::milliseconds(50));
    }
    bool pumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
        return testing::pumpUntil(condition, limit);
    }
    // The condition never holds, so events are run for the whole of the given time.
    void pump(std::chrono::milliseconds time) {
        pumpUntil([] { return false; }, time);
    }
    // Looks the icon up afresh at each call, so it may move or become null between two calls.
    std::optional<testing::ShellWindow> icon() { return testing::trayIconOf(desktop->display(), getpid()); }
    // How many pixels of the embedded icon differ from its top-left corner.
    int drawnPixels(const testing::ShellWindow& window) {
        // The corner is taken as the ground colour and is never counted itself, so a window of 22
        // x 22 gives 0 to 483. An image that cannot be read gives 0, the same as an icon with
        // nothing drawn.
        XImage* image = XGetImage(desktop->display(), window.id, 0, 0, unsigned(window.width), unsigned(window.height),
                                  AllPlanes, ZPixmap);
        if (!image) return 0;
        const unsigned long ground = XGetPixel(image, 0, 0);
        int drawn = 0;
        for (int y = 0; y < window.height; ++y)
            for (int x = 0; x < window.width; ++x) drawn += XGetPixel(image, x, y) != ground ? 1 : 0;
        XDestroyImage(image);
        return drawn;
    }

    platform::QtMainExecutor main;
    std::unique_ptr<testing::X11TestDesktop> desktop;
    std::unique_ptr<AppFormattingCenter> center;
    std::unique_ptr<TrayMenu> menu;
    std::unique_ptr<StatusItemController> item;
};

// Follows one icon from before its installation to its removal. Checks on the controller's own
// state come at once, while those on the X windows are polled, because the tray embeds, draws and
// drops the icon in its own time.
TEST_F(StatusItemOnDesktop, TheInstalledIconShowsItsSymbolAndTooltipAndGoesWhenUninstalled) {
    ASSERT_TRUE(pumpUntil([] { return TrayIcon::isTrayAvailable(); }));
    item->setSymbol("waveform", "Quillotte");
    EXPECT_FALSE(item->isInstalled()) << "no symbol before the icon is installed";
    item->install();
    // A second install straight after the first must leave the icon working: the checks below run
    // after both.
    item->install();
    item->setSymbol("waveform", "Quillotte");
    ASSERT_TRUE(pumpUntil([&] { return icon().has_value(); }));
    EXPECT_EQ(testing::windowsOf(desktop->display(), getpid()).size() >= 1, true);
    EXPECT_EQ(item->icon()->toolTip(), "Quillotte. Click to open, right-click for the menu.");
    EXPECT_EQ(item->icon()->symbol(), "waveform");
    auto shown = icon();
    ASSERT_TRUE(shown);
    // The icon can be viewable before its symbol is painted, so the count is polled before it is
    // taken as the baseline.
    ASSERT_TRUE(pumpUntil([&] { return drawnPixels(*icon()) > 20; })) << "the waveform's bars are drawn";
    const int plain = drawnPixels(*icon());

    item->setSymbol("waveform.slash", "Quillotte, paused");
    EXPECT_EQ(item->icon()->symbol(), "waveform.slash");
    // The second text differs from the first, "Quillotte, paused", yet the tooltip is expected to
    // stay the same.
    EXPECT_EQ(item->icon()->toolTip(), "Quillotte. Click to open, right-click for the menu.");
    // Compares the number of drawn pixels and not their places, so the new symbol has to cover a
    // different number than the plain one.
    EXPECT_TRUE(pumpUntil([&] { return drawnPixels(*icon()) != plain; })) << "the slash is drawn over the bars";

    item->uninstall();
    EXPECT_FALSE(item->icon());
    EXPECT_TRUE(pumpUntil([&] { return !icon().has_value(); }));
}

// Goes through the problems one by one with a single installed icon and a single rows callback.
// For "unavailable" the reason "no XInput2" has to show in the status line, while the trigger's
// item stays general.
TEST_F(StatusItemOnDesktop, ARightClickOpensTheMenuBuiltThenForTheTriggersProblem) {
    struct Row {
        const char* name;
        std::optional<HotkeyMonitorAvailability> problem;
        const char* statusLine;
        const char* triggerItem;
    };
    // clang-format off
    const Row rows[] = {
        {"noneKnown",          std::nullopt,                          "Hold Right Alt to dictate",              "Check permissions…"},
        {"available",          A::available(),                        "Hold Right Alt to dictate",              "Check permissions…"},
        {"inputMonitoring",    A::missingInputMonitoringPermission(), "Let Quillotte read the keyboard first",  "Let Quillotte read the keyboard…"},
        {"accessibility",      A::missingAccessibilityPermission(),   "Hold Right Alt to dictate",              "Turn on Accessibility…"},
        {"needsRestart",       A::needsRestartToTypeIntoOtherApps(),  "Restart Quillotte to finish setting up", "Restart Quillotte"},
        {"unavailable",        A::unavailable("no XInput2"),          "The trigger is not running: no XInput2",           "The trigger is not running…"},
    };
    // clang-format on
    std::optional<HotkeyMonitorAvailability> problem;
    int builds = 0;
    // Set once for all the rows below: the callback refers to problem and builds, so a change of
    // problem shows in the menu without another setRows, provided the menu asks again at the
    // click.
    menu->setRows(
        [&] {
            ++builds;
            MenuBarMenu::Inputs in;
            in.triggerName = "Right Alt";
            in.hotkeyProblem = problem;
            return MenuBarMenu::items(in);
        },
        [](MenuBarAction) {});
    ASSERT_TRUE(pumpUntil([] { return TrayIcon::isTrayAvailable(); }));
    item->install();
    item->setSymbol("waveform", "Quillotte");
    ASSERT_TRUE(pumpUntil([&] { return icon().has_value(); }));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        problem = row.problem;
        // The count before the click tells a menu built for this row from one left over from the
        // row before.
        const int before = builds;
        testing::clickCentre(desktop->display(), *icon(), 3);
        ASSERT_TRUE(pumpUntil([] { return QApplication::activePopupWidget() != nullptr; }));
        EXPECT_GT(builds, before) << "built at the click";
        const std::vector<std::string> shown = menu->shownItemsForTesting();
        // Stops the test on a shorter list, since size() - 3 below is unsigned and would wrap
        // round.
        ASSERT_GE(shown.size(), 3u);
        EXPECT_EQ(shown[0], std::string("(off) ") + row.statusLine);
        EXPECT_EQ(shown[1], row.triggerItem);
        EXPECT_EQ(shown[shown.size() - 3], "Quit Quillotte");
        EXPECT_EQ(shown[shown.size() - 2], "---");
        EXPECT_EQ(shown.back(), "> Kind for the next dictation");
        // Closed as a user closes it, by a click outside.
        testing::ShellWindow outside;
        // The width and height stay 0, so the centre that clickCentre works out is 300,300 itself.
        outside.x = 300;
        outside.y = 300;
        testing::clickCentre(desktop->display(), outside, 1);
        // The pop-up has to be gone before the next row, or that row's wait for an active pop-up
        // would be met by this one.
        ASSERT_TRUE(pumpUntil([] { return QApplication::activePopupWidget() == nullptr; }));
    }
}

// The tray packs its icons together: when another icon before ours goes,
// ours moves, and the panel's window services, watching the icon's window,
// tell of it (a shown panel follows).
TEST_F(StatusItemOnDesktop, ThePanelsWatchSeesTheTrayMoveTheIcon) {
    // Shows the other icon first and waits for its place, so that ours is laid out beside it and
    // has somewhere to move when the other one goes.
    ASSERT_TRUE(pumpUntil([] { return TrayIcon::isTrayAvailable(); }));
    QPixmap square(22, 22);
    square.fill(Qt::darkGreen);
    QSystemTrayIcon other{QIcon(square)};
    other.show();
    ASSERT_TRUE(pumpUntil([&] { return !other.geometry().isEmpty(); }));
    item->install();
    item->setSymbol("waveform", "Quillotte");
    // A geometry alone is not enough: the left edges must differ, which shows that the tray has
    // given the two icons separate places. The native window is needed for the watch below.
    ASSERT_TRUE(pumpUntil([&] {
        return item->icon()->geometry() && item->icon()->geometry()->left() != other.geometry().left() &&
               item->icon()->nativeWindow();
    }));
    // The place to compare with after the other icon is hidden.
    const QRect placed = *item->icon()->geometry();

    auto services = platform::X11PanelWindowServices::create(main);
    ASSERT_TRUE(services) << services.error();
    int moves = 0;
    platform::PanelWindowServices::Watch watch;
    watch.anchorWindow = item->icon()->nativeWindow();
    watch.onAnchorMoved = [&] { ++moves; };
    (*services)->startWatching(watch);
    // Until the watch's selection has reached the server: a move of the
    // icon's own window inside the tray's is seen. Then one last move, seen
    // after every earlier one (events come in order), puts it back.
    const Window own = Window(*item->icon()->nativeWindow());
    // Turns between 1 and 0, beginning with 1. A move to the position the window already has would
    // raise no event, so each try has to change it.
    int x = 0;
    ASSERT_TRUE(pumpUntil([&] {
        XMoveWindow(desktop->display(), own, x = 1 - x, 0);
        XFlush(desktop->display());
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return moves > 0;
    }));
    // The tries above end at 0 or 1, so 2 is a change from either, and 0 after it is a change
    // again.
    for (const int last : {2, 0}) {
        const int seen = moves;
        XMoveWindow(desktop->display(), own, last, 0);
        XFlush(desktop->display());
        ASSERT_TRUE(pumpUntil([&] { return moves > seen; }));
    }
    // Counts from zero again, so that the moves made by the test itself do not meet the last
    // check.
    moves = 0;

    other.hide();
    // Two separate checks: first that the icon's reported geometry has changed, then that the
    // watch has told of a move.
    EXPECT_TRUE(pumpUntil([&] { return item->icon()->geometry() && *item->icon()->geometry() != placed; }))
        << "the tray packed its icons again";
    EXPECT_TRUE(pumpUntil([&] { return moves > 0; }));
    (*services)->stopWatching();
}

} // namespace
} // namespace quillotte
