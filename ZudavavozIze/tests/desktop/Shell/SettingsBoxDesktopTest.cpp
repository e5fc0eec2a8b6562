// The settings box of the running program inside its real main window on
// the test desktop, where a box drawn alone cannot show what goes wrong:
// where it stands in the window at the default and the smallest size, that
// the page beneath never shows through it, the ways it closes, the tray's
// "Settings…" in the tray presentation, and wrapped texts of its rows given
// every line they need. Controls are found and pressed over the
// accessibility bus; clicks and keys go through XTest.
#include "DictationUI/Design/EditorialType.h"
#include "DictationUI/Kit/RoundedShapes.h"
#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/Shell/SettingsBoxFrame.h"
#include "Platform/Defaults/JsonFileUserDefaults.h"
#include "Platform/tests/desktop/helpers/support/AccessibleTree.h"
#include "Platform/tests/desktop/helpers/support/X11TestDesktop.h"
#include "ZudavavozIze/tests/desktop/Shell/ShellWindows.h"
#include "ZudavavozIze/tests/desktop/support/AppProcess.h"

#include <QApplication>
#include <QPainter>

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace quillotte {
namespace {

namespace fs = std::filesystem;
using testing::AccessibleElement;
using testing::AccessibleTree;
using testing::AppProcess;
using testing::eventually;
using testing::ScreenBox;

constexpr const char* mainTitle = "Quillotte";

bool inside(const ScreenBox& inner, const ScreenBox& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

ScreenBox boxOf(const testing::ShellWindow& window) { return {window.x, window.y, window.width, window.height}; }

std::string describe(const ScreenBox& box) {
    return std::to_string(box.width) + "x" + std::to_string(box.height) + " at " + std::to_string(box.x) + "," +
           std::to_string(box.y);
}

class SettingsBoxOnDesktop : public ::testing::Test {
protected:
    // The test lays texts out itself, with the fonts the program uses.
    static void SetUpTestSuite() {
        if (QCoreApplication::instance() || !std::getenv("QUILLOTTE_DESKTOP")) return;
        static int argc = 1;
        static char name[] = "quillotte-settings-box-tests";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
    }
    void SetUp() override {
        if (!std::getenv("QUILLOTTE_DESKTOP")) GTEST_SKIP() << "needs scripts/with-desktop.sh";
        desktop = testing::X11TestDesktop::connect();
        ASSERT_TRUE(desktop);
        home = fs::temp_directory_path() / ("quillotte-box-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(home);
        fs::create_directories(home / "config");
        // No hover highlight under the pointer.
        testing::movePointer(desktop->display(), 2, 2);
    }
    void TearDown() override {
        app.reset();
        std::error_code error;
        if (!home.empty()) fs::remove_all(home, error);
    }

    void start(const std::string& presentation) {
        auto defaults = platform::JsonFileUserDefaults::open(home / "config" / "defaults.json");
        ASSERT_TRUE(defaults);
        ASSERT_TRUE(defaults->setValue("dictation.onboarding.completed", platform::DefaultsValue(true)));
        ASSERT_TRUE(defaults->setValue("dictation.presentation.mode", platform::DefaultsValue(presentation)));
        defaults.reset();
        app = AppProcess::start({{}, {}, home});
        ASSERT_TRUE(app);
        ASSERT_TRUE(app->waitForLog("presentation "));
    }
    AccessibleTree tree() const { return AccessibleTree(app->pid()); }
    std::optional<testing::ShellWindow> waitForMainWindow(int width = 0) {
        std::optional<testing::ShellWindow> window;
        eventually([&] {
            window = testing::mainWindowOf(desktop->display(), app->pid());
            return window && (width == 0 || window->width == width);
        });
        return window;
    }
    std::optional<testing::ShellWindow> panel() { return testing::panelOf(desktop->display(), app->pid()); }
    // Presses an element of the main window, once it is there.
    bool press(const std::string& name) {
        AccessibleElement element(name);
        element.window = mainTitle;
        return eventually([&] { return tree().press(element); });
    }
    std::optional<ScreenBox> waitForBox(const AccessibleElement& element) {
        std::optional<ScreenBox> box;
        eventually([&] { return (box = tree().screenBox(element)).has_value(); });
        return box;
    }
    std::optional<ScreenBox> inMain(AccessibleElement element) {
        element.window = mainTitle;
        return waitForBox(element);
    }
    bool boxIsShown(const std::string& window = mainTitle) {
        return tree().has(AccessibleElement::button("Done", window));
    }
    ::testing::AssertionResult waitUntilClosed() {
        if (eventually([&] { return !boxIsShown(); })) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the settings box stayed";
    }
    // What the screen shows of the box once its entrance has ended: the
    // same picture twice in a row.
    // The box's rounded corners stand over the page, which shows beside
    // them; the rest of the picture is the box's own.
    static QImage withoutCorners(QImage picture) {
        const int r = int(std::ceil(RoundedShapes::cornerSpan(SettingsBoxFrame::cornerRadius)));
        QPainter painter(&picture);
        for (const QPoint at : {QPoint(0, 0), QPoint(picture.width() - r, 0), QPoint(0, picture.height() - r),
                                QPoint(picture.width() - r, picture.height() - r)})
            painter.fillRect(QRect(at, QSize(r, r)), Qt::black);
        return picture;
    }
    QImage settledPicture(const ScreenBox& box) {
        QImage last, now;
        eventually([&] {
            now = testing::screenArea(desktop->display(), box.x, box.y, box.width, box.height);
            const bool same = !now.isNull() && now == last;
            last = now;
            return same;
        });
        return now;
    }
    void click(int x, int y) {
        testing::movePointer(desktop->display(), x, y);
        XTestFakeButtonEvent(desktop->display(), 1, True, CurrentTime);
        XTestFakeButtonEvent(desktop->display(), 1, False, CurrentTime);
        testing::movePointer(desktop->display(), 2, 2);
    }
    // Opens the tray menu and takes the row `fromBottom` rows up from its
    // end (the writing kinds are 1, Quit 2, About 3, Settings… 4, the
    // window 6).
    ::testing::AssertionResult chooseFromTrayMenu(int fromBottom) {
        auto icon = testing::waitForTrayIcon(desktop->display(), app->pid());
        if (!icon) return ::testing::AssertionFailure() << "no tray icon";
        testing::clickCentre(desktop->display(), *icon, 3);
        if (!eventually([&] { return testing::popupOf(desktop->display(), app->pid()).has_value(); }))
            return ::testing::AssertionFailure() << "the tray menu did not open";
        for (int i = 0; i < fromBottom; ++i) desktop->tap(XKeysymToKeycode(desktop->display(), XK_Up));
        desktop->tap(XKeysymToKeycode(desktop->display(), XK_Return));
        if (!eventually([&] { return !testing::popupOf(desktop->display(), app->pid()).has_value(); }))
            return ::testing::AssertionFailure() << "the tray menu stayed open";
        return ::testing::AssertionSuccess();
    }

    std::unique_ptr<testing::X11TestDesktop> desktop;
    fs::path home;
    std::unique_ptr<AppProcess> app;
};

// Over two different pages, at the window's default and its smallest size:
// the box stands centred inside the window with Done in it, and its sidebar
// looks the same over both pages, so nothing of the page shows through.
TEST_F(SettingsBoxOnDesktop, TheBoxStandsInsideTheWindowAndNoPageShowsThroughIt) {
    start("dockWindow");
    auto window = waitForMainWindow();
    ASSERT_TRUE(window);
    ASSERT_EQ(window->width, 1080);
    ASSERT_TRUE(app->waitForLog("content 1080x680")) << app->log();
    const int smallest = testing::smallestMainWindowHeight(*window);
    for (const int width : {1080, 960}) {
        SCOPED_TRACE("window " + std::to_string(width) + " wide");
        if (width == 960) {
            testing::moveResize(desktop->display(), window->id, window->x, window->y, 960, smallest);
            ASSERT_TRUE(window = waitForMainWindow(960));
            ASSERT_EQ(window->height, smallest) << "the smallest window";
        }
        std::vector<QImage> sidebars;
        for (const char* page : {"Home", "Commands"}) {
            SCOPED_TRACE(page);
            ASSERT_TRUE(press(page));
            ASSERT_TRUE(press("Settings…"));
            auto done = inMain(AccessibleElement::button("Done"));
            auto box = inMain(AccessibleElement("Settings"));
            auto panes = inMain(AccessibleElement("Settings panes"));
            ASSERT_TRUE(done && box && panes);
            const ScreenBox frame = boxOf(*window);
            EXPECT_TRUE(inside(*box, frame)) << "box " << describe(*box) << ", window " << describe(frame);
            EXPECT_TRUE(inside(*done, *box)) << "Done " << describe(*done) << ", box " << describe(*box);
            EXPECT_TRUE(inside(*panes, *box)) << "sidebar " << describe(*panes) << ", box " << describe(*box);
            EXPECT_NEAR(box->x + box->width / 2.0, frame.x + frame.width / 2.0, 2) << "centred across the window";
            EXPECT_GE(box->width, 600) << "the settings keep their width";
            sidebars.push_back(withoutCorners(settledPicture(*panes)));
            if (const char* dir = std::getenv("QUILLOTTE_BOX_PICTURES"))
                testing::saveScreenArea(desktop->display(), frame.x, frame.y, frame.width, frame.height,
                                        std::string(dir) + "/box-" + page + "-" + std::to_string(width) + ".png");
            ASSERT_TRUE(press("Done"));
            ASSERT_TRUE(waitUntilClosed());
        }
        ASSERT_EQ(sidebars.size(), 2u);
        EXPECT_FALSE(sidebars[0].isNull());
        EXPECT_TRUE(sidebars[0] == sidebars[1]) << "the sidebar shows something of the page beneath";
    }
}

TEST_F(SettingsBoxOnDesktop, ItClosesOnABackdropClickAndOnEscapeButAClickInsideWorksTheBox) {
    start("dockWindow");
    auto window = waitForMainWindow();
    ASSERT_TRUE(window);
    ASSERT_TRUE(press("Settings…"));
    auto box = inMain(AccessibleElement("Settings"));
    ASSERT_TRUE(box);

    // A click inside the box reaches it (a pane of its sidebar) and leaves it open.
    auto sounds = inMain(AccessibleElement("Sounds"));
    ASSERT_TRUE(sounds);
    click(sounds->x + sounds->width / 2, sounds->y + sounds->height / 2);
    EXPECT_TRUE(eventually([&] { return tree().has(AccessibleElement("Play sounds")); }))
        << "the click chose the Sounds pane";
    EXPECT_TRUE(boxIsShown());

    // A click on the backdrop, beside the box, closes it.
    click(window->x + 20, window->y + window->height - 20);
    EXPECT_TRUE(waitUntilClosed());

    // Escape closes it.
    ASSERT_TRUE(press("Settings…"));
    ASSERT_TRUE(inMain(AccessibleElement::button("Done")));
    ASSERT_TRUE(eventually([&] { return testing::hasInputFocus(desktop->display(), window->id); }))
        << testing::describeWindows(desktop->display(), app->pid());
    desktop->tap(XKeysymToKeycode(desktop->display(), XK_Escape));
    EXPECT_TRUE(waitUntilClosed());
}

// In the tray presentation the tray's "Settings…" shows the settings in the
// panel it brings forward, even after the main window showed them last.
TEST_F(SettingsBoxOnDesktop, TheTraysSettingsShowInThePanelItBringsForward) {
    start("menuBarPanel");
    ASSERT_TRUE(chooseFromTrayMenu(6)) << "Show Quillotte Window";
    auto window = waitForMainWindow();
    ASSERT_TRUE(window);
    ASSERT_TRUE(press("Settings…"));
    ASSERT_TRUE(inMain(AccessibleElement::button("Done")));
    ASSERT_TRUE(press("Done"));
    ASSERT_TRUE(waitUntilClosed());

    ASSERT_TRUE(chooseFromTrayMenu(4)) << "Settings…";
    std::optional<testing::ShellWindow> shown;
    ASSERT_TRUE(eventually([&] { return (shown = panel()).has_value(); }));
    // The panel and the window overlap on the screen, and the bus names
    // both windows alike: the box is known by the host it is centred in.
    const ScreenBox inPanel = boxOf(*shown);
    std::optional<ScreenBox> box;
    const bool centred = eventually([&] {
        box = tree().screenBox(AccessibleElement("Settings"));
        return box && inside(*box, inPanel) && std::abs(2 * box->x + box->width - 2 * inPanel.x - inPanel.width) <= 4;
    });
    if (const char* dir = std::getenv("QUILLOTTE_BOX_PICTURES"))
        testing::saveScreenArea(desktop->display(), 0, 0, 1280, 800, std::string(dir) + "/tray-settings.png");
    EXPECT_TRUE(centred) << "the settings box is not in the panel: " << (box ? describe(*box) : std::string("none"))
                         << ", panel " << describe(inPanel) << ", window " << describe(boxOf(*window));
}

// In the taskbar presentation, with the tray icon kept, a left click on the
// icon drops the panel, and the next takes it away, as in the tray
// presentation; the closed main window stays closed.
TEST_F(SettingsBoxOnDesktop, BesideTheMainWindowTheTrayIconTogglesThePanel) {
    start("dockWindow");
    auto window = waitForMainWindow();
    ASSERT_TRUE(window);
    ASSERT_TRUE(app->waitForCount("main window shown", 1));
    auto icon = testing::waitForTrayIcon(desktop->display(), app->pid());
    ASSERT_TRUE(icon);
    testing::requestClose(desktop->display(), window->id);
    ASSERT_TRUE(app->waitForLog("main window closed"));
    testing::clickCentre(desktop->display(), *icon, 1);
    ASSERT_TRUE(app->waitForLog("panel shown")) << app->log();
    EXPECT_TRUE(eventually([&] { return panel().has_value(); })) << "the panel did not drop";
    EXPECT_EQ(app->countInLog("main window shown"), 1u) << "the window came back instead";
    testing::clickCentre(desktop->display(), *icon, 1);
    EXPECT_TRUE(app->waitForLog("panel hidden")) << app->log();
}

// "Show Quillotte as" turned back to the tray from the settings in the main
// window: the window stays open, the settings box is the panel's from now
// on, so it leaves the window; no panel drops with it.
TEST_F(SettingsBoxOnDesktop, TurningBackToTheTrayHandsTheSettingsToThePanel) {
    start("dockWindow");
    auto window = waitForMainWindow();
    ASSERT_TRUE(window);
    ASSERT_TRUE(press("Settings…"));
    auto general = inMain(AccessibleElement("General"));
    auto panes = inMain(AccessibleElement("Settings panes"));
    ASSERT_TRUE(general && panes);
    ASSERT_TRUE(inside(*general, *panes));
    // Once the box has come in: the same picture twice in a row.
    settledPicture(*panes);
    click(general->x + general->width / 2, general->y + general->height / 2);
    AccessibleElement tray = AccessibleElement::button("Tray icon with a panel", mainTitle);
    tray.buttonOnly = false;
    ASSERT_TRUE(eventually([&] { return tree().has(tray); })) << "the General pane did not open";
    ASSERT_TRUE(press("Tray icon with a panel"));
    ASSERT_TRUE(app->waitForLog("presentation menuBarPanel")) << app->log();
    EXPECT_TRUE(eventually([&] { return !boxIsShown(); })) << "the settings stayed in the window";
    EXPECT_TRUE(testing::mainWindowOf(desktop->display(), app->pid()));
    EXPECT_FALSE(panel());
}

// Rows whose detail wraps get every line of it in the real window, at its
// default and its smallest size: each text's box is as tall as the text
// needs at the width it was given.
TEST_F(SettingsBoxOnDesktop, WrappedDetailsOfTheRowsAreNeverCut) {
    start("dockWindow");
    auto window = waitForMainWindow();
    ASSERT_TRUE(window);
    // Each pane is chosen by a click on its row in the box's sidebar; the
    // History pane's row shares its name with a page of the main window, so
    // it is reached from the row above it with the arrow key.
    struct Row {
        const char* click;
        bool thenDown;
        const char* detail;
    };
    const Row rows[] = {
        {"Trigger", false, "No system setting to change. The left Alt key keeps working as usual."},
        {"Clean-up", false,
         "Apple's private cloud is not available in this build of Quillotte, so clean-up happens on this computer."},
        {"Snippets", true,
         "What keeps the streak alive. One dictation is enough to build the habit. Raise it when that feels easy."},
    };
    ASSERT_TRUE(app->waitForLog("content 1080x680")) << app->log();
    const int smallest = testing::smallestMainWindowHeight(*window);
    for (const int width : {1080, 960}) {
        SCOPED_TRACE("window " + std::to_string(width) + " wide");
        if (width == 960) {
            testing::moveResize(desktop->display(), window->id, window->x, window->y, 960, smallest);
            ASSERT_TRUE(window = waitForMainWindow(960));
        }
        ASSERT_TRUE(press("Settings…"));
        for (const Row& row : rows) {
            SCOPED_TRACE(row.click);
            auto at = inMain(AccessibleElement(row.click));
            ASSERT_TRUE(at);
            click(at->x + at->width / 2, at->y + at->height / 2);
            if (row.thenDown) {
                ASSERT_TRUE(inMain(AccessibleElement("Snippets").startingWith()));
                ASSERT_TRUE(eventually([&] { return testing::hasInputFocus(desktop->display(), window->id); }));
                desktop->tap(XKeysymToKeycode(desktop->display(), XK_Down));
            }
            auto detail = inMain(AccessibleElement(row.detail));
            ASSERT_TRUE(detail) << "the pane shows no such detail";
            TextBlock probe(QString::fromUtf8(row.detail), EditorialStyles::footnote({}));
            const TextBlock::Layout layout = probe.layoutFor(detail->width);
            EXPECT_GT(layout.lines.size(), 1u) << "the detail wraps at " << detail->width;
            EXPECT_GE(detail->height, int(layout.height)) << "the detail is cut: " << describe(*detail);
            if (const char* dir = std::getenv("QUILLOTTE_BOX_PICTURES"))
                testing::saveScreenArea(desktop->display(), window->x, window->y, window->width, window->height,
                                        std::string(dir) + "/row-" + row.click + "-" + std::to_string(width) + ".png");
        }
        ASSERT_TRUE(press("Done"));
        ASSERT_TRUE(waitUntilClosed());
    }
}

// The voice course's sheet before its first session, as the main window
// opens it: its Start button is wholly inside the sheet, not cut by it.
TEST_F(SettingsBoxOnDesktop, TheVoicePreflightSheetShowsAllOfItsStartButton) {
    start("dockWindow");
    ASSERT_TRUE(waitForMainWindow());
    ASSERT_TRUE(press("Voice"));
    // The Home page's own Start fades out meanwhile.
    ASSERT_TRUE(inMain(AccessibleElement("Twenty sentences.")));
    ASSERT_TRUE(eventually([&] { return !tree().has(AccessibleElement("Teach Quillotte your voice.")); }));
    ASSERT_TRUE(press("Start"));
    std::optional<testing::ShellWindow> sheet;
    ASSERT_TRUE(eventually([&] {
        for (const auto& w : testing::windowsOf(desktop->display(), app->pid()))
            if (w.isViewable && w.name == "Before you start") sheet = w;
        return sheet.has_value();
    })) << testing::describeWindows(desktop->display(), app->pid());
    auto button = waitForBox(AccessibleElement::button("Start", "Before you start"));
    ASSERT_TRUE(button);
    if (const char* dir = std::getenv("QUILLOTTE_BOX_PICTURES"))
        testing::saveScreenArea(desktop->display(), sheet->x, sheet->y, sheet->width, sheet->height,
                                std::string(dir) + "/preflight.png");
    EXPECT_TRUE(inside(*button, boxOf(*sheet)))
        << "Start " << describe(*button) << ", sheet " << describe(boxOf(*sheet));
}

} // namespace
} // namespace quillotte
