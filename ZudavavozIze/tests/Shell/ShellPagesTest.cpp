// The main window's content with the application's own pages, rendered
// offscreen: each sidebar page and the settings box. With
// QUILLOTTE_SCREENSHOT_DIR set, the status readouts are kept as the
// screenshots in docs/ (the pages and panes are taken from the running
// program: scripts/screenshots.sh).
#include "ZudavavozIze/App/Shell/ShellPages.h"
#include "DictationUI/Editorial/EditorialRows.h"
#include "DictationUI/Kit/SymbolImage.h"
#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/Shell/MainWindowFrame.h"
#include "DictationUI/Shell/MainWindowView.h"
#include "DictationUI/tests/support/QtTestApplication.h"
#include "Platform/Defaults/InMemoryUserDefaults.h"
#include "ZudavavozIze/App/EnvironmentPresentation.h"
#include "ZudavavozIze/App/Shell/MainWindowController.h"
#include "ZudavavozIze/App/Shell/PresentationController.h"
#include "ZudavavozIze/App/Shell/ShellPageRegistry.h"
#include "ZudavavozIze/Presentation/ActivationPolicy.h"
#include "ZudavavozIze/Session/SessionMachineSeam.h"
#include "ZudavavozIze/Settings/AppSettings.h"
#include "ZudavavozIze/tests/App/EnvironmentHarness.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QRadioButton>
#include <algorithm>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace quillotte {
namespace {

using testing::ensureApplication;

// Writes a picture only when the variable is set, so an ordinary run leaves no files behind. The
// slash is added here, so the directory can be given without one at its end.
void keep(QWidget& widget, const std::string& name) {
    if (const char* dir = std::getenv("QUILLOTTE_SCREENSHOT_DIR"))
        widget.grab().save(QString::fromUtf8(dir) + "/" + QString::fromStdString(name));
}

TEST(ShellPages, EveryPageShowsItsTitleOverTheEmptyState) {
    ensureApplication();
    testing::EnvironmentHarness h;
    // The settings are a reference into the environment the harness made. The harness is declared
    // before the view and so is destroyed after it.
    AppSettings& settings = h.make().settings();
    MainWindowSelection selection;
    MainWindowView view(selection, MainWindowPresenter::window, ShellPages::factories(settings));
    // The view's own height includes the toolbar, so the toolbar's height is added to leave 680
    // for the page beneath it.
    view.resize(1080, 680 + int(MainWindowView::toolbarHeight));
    view.setStatus({"waveform", "Hold Right Alt to dictate", std::nullopt});
    view.show();
    for (const MainWindowItem item : allCases<MainWindowItem>()) {
        SCOPED_TRACE(caseName(item));
        selection.item.set(item);
        // Lets whatever the change of item posted to the event loop run before the page is looked
        // up.
        QCoreApplication::processEvents();
        ASSERT_TRUE(view.currentPage());
        // Not findChild: the empty state has no meta-object of its own.
        const QList<QWidget*> children = view.currentPage()->findChildren<QWidget*>();
        EXPECT_TRUE(std::any_of(children.begin(), children.end(),
                                [](QWidget* w) { return dynamic_cast<EditorialEmptyState*>(w) != nullptr; }));
        // The title the page shows names the chosen item (insights shares
        // the history page but is not titled "History").
        const auto* title = dynamic_cast<TextBlock*>(view.currentPage()->findChild<QWidget*>("pageTitle"));
        // A dynamic_cast of a null pointer gives null, so this one check covers both a page
        // without a "pageTitle" child and one whose child is of another type.
        ASSERT_TRUE(title);
        EXPECT_EQ(title->text().toStdString(), ShellPages::titleOf(item));
    }
}

TEST(ShellPages, AFeaturesPageTakesThePlaceOfTheEmptyState) {
    ensureApplication();
    testing::EnvironmentHarness h;
    AppSettings& settings = h.make().settings();
    auto pages = std::make_shared<ShellPageRegistry>();
    // Only one item is registered, so the test can see both ways a page is found: kinds comes from
    // this function, rules from the built-in pages. The property is the mark that tells them
    // apart.
    pages->add(MainWindowItem::kinds, [] {
        auto* page = new QWidget;
        page->setProperty("fromRegistry", true);
        return page;
    });
    MainWindowSelection selection;
    MainWindowView view(selection, MainWindowPresenter::window, ShellPages::factories(settings, pages));
    view.show();
    selection.item.set(MainWindowItem::kinds);
    QCoreApplication::processEvents();
    ASSERT_TRUE(view.currentPage());
    EXPECT_TRUE(view.currentPage()->property("fromRegistry").toBool());
    selection.item.set(MainWindowItem::rules);
    QCoreApplication::processEvents();
    ASSERT_TRUE(view.currentPage());
    // A property that was not set reads as an invalid QVariant, whose toBool() is false, so the
    // built-in page needs no mark of its own.
    EXPECT_FALSE(view.currentPage()->property("fromRegistry").toBool());
}

// The toolbar's readout for each state of the running environment: what the
// application computes, drawn by the real view; every symbol has a drawing.
// While something keeps dictation from working, the readout says what; it
// names the trigger only when holding it would dictate.
TEST(ShellPages, TheStatusReadoutSaysWhatKeepsDictationFromWorkingAndShowsASymbolInEveryState) {
    ensureApplication();
    testing::EnvironmentHarness h;
    AppEnvironment& env = h.started();
    const auto& c = env.coordinator();
    // The rows start from a granted microphone. The rows that change this permission put it back
    // to granted when they leave, so the next row differs from "ready" by its own change alone.
    env.permissions().microphone.set(PermissionState::granted);
    MainWindowSelection selection;
    MainWindowView view(selection, MainWindowPresenter::window, ShellPages::factories(env.settings()));
    view.resize(1080, 680);
    view.show();
    auto& problem = env.trigger().hotkeyProblem;
    using Availability = HotkeyMonitorAvailability;
    // One state of the environment: enter brings it about and leave undoes it, so the rows share
    // one environment and one view. The title is compared as a prefix, and a null detail means
    // that the detail is not checked. The lambdas capture locals by reference, so the rows are
    // usable only inside this test.
    struct Row {
        const char* name;
        std::function<void()> enter;
        std::function<void()> leave;
        const char* symbol;
        const char* title;
        const char* detail;
    };
    // clang-format off
    const Row rows[] = {
        {"ready", [] {}, [] {}, "waveform", "Ready", "Hold right Alt to dictate."},
        {"preparing", [&] { env.speech().speechModelPreparation.set(SpeechModelPreparationProgress{}); },
         [&] { env.speech().speechModelPreparation.set(std::nullopt); },
         "waveform", "Preparing the speech model", "First time only, about twenty seconds."},
        {"microphoneUnasked", [&] { env.permissions().microphone.set(PermissionState::notDetermined); },
         [&] { env.permissions().microphone.set(PermissionState::granted); },
         "mic.slash", "Quillotte needs the microphone.", "It records only while you hold the key."},
        {"microphoneDenied", [&] { env.permissions().microphone.set(PermissionState::denied); },
         [&] { env.permissions().microphone.set(PermissionState::granted); }, "mic.slash", "The microphone is off",
         nullptr},
        {"noInputMonitoring", [&] { problem.set(Availability::missingInputMonitoringPermission()); },
         [&] { problem.set(std::nullopt); }, "keyboard", "Quillotte cannot see the trigger key.", nullptr},
        {"noAccessibility", [&] { problem.set(Availability::missingAccessibilityPermission()); },
         [&] { problem.set(std::nullopt); }, "text.cursor", "Quillotte cannot type into other apps.", nullptr},
        {"restartNeeded", [&] { problem.set(Availability::needsRestartToTypeIntoOtherApps()); },
         [&] { problem.set(std::nullopt); }, "arrow.clockwise", "Quillotte cannot type into other apps yet.", nullptr},
        {"triggerNotRunning", [&] { problem.set(Availability::unavailable("no key watch")); },
         [&] { problem.set(std::nullopt); }, "exclamationmark.triangle", "The trigger is not running.", nullptr},
        {"paused", [&] { c->setPaused(true); }, [&] { c->setPaused(false); }, "pause.fill", "Paused",
         "The trigger is off until you switch it back on."},
        {"listening",
         [&] {
             // Listening takes two events in this order: the press, then the hold threshold. This
             // row and the next undo nothing, which is why they stand last: "error" is entered
             // from the session left listening here, and a row placed after them would not start
             // from "ready".
             SessionMachineSeam::apply(*c, SessionEvent::triggerPressed());
             SessionMachineSeam::apply(*c, SessionEvent::holdThresholdReached());
         },
         [] {}, "mic.fill", "Listening", "Let go of the key when you are done."},
        {"error", [&] { SessionMachineSeam::fail(*c, SessionError::microphoneUnavailable()); }, [] {},
         "exclamationmark.triangle", "The microphone is not available.", nullptr},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.enter();
        // The presentation is built afresh for each row, after enter has run. The status then
        // takes the way it takes in the program: environment to home status, home status to
        // readout, readout to view.
        const HomeStatus home = EnvironmentPresentation(h.environment).homeStatus();
        const StatusReadoutState status = PresentationController::readoutOf(home);
        EXPECT_EQ(status.symbolName, row.symbol);
        // rfind with position 0 looks at the start only, so this is a "starts with" test. The full
        // stop in a row's title counts: "Quillotte cannot type into other apps." does not match
        // the restart row's "Quillotte cannot type into other apps yet."
        EXPECT_EQ(status.title.rfind(row.title, 0), 0u) << status.title;
        if (row.detail) {
            EXPECT_EQ(status.detail, std::optional<std::string>(row.detail));
        }
        // This holds for the ready row as well: there the hint about the key stands in the detail,
        // while the title is just "Ready".
        EXPECT_EQ(status.title.find("Hold right Alt"), std::string::npos);
        EXPECT_TRUE(SymbolImage::exists(status.symbolName)) << status.symbolName;
        view.setStatus(status);
        // A screen reader gets the accessible name, so it has to change together with the drawn
        // text.
        EXPECT_EQ(view.statusReadout()->accessibleName().toStdString(), status.accessibilityLabel());
        QCoreApplication::processEvents();
        // The picture shows the new status at rest, not half way through its cross-fade.
        view.finishAnimations();
        // The whole title shows, also when it is longer than the one before.
        for (const QLabel* label : view.statusReadout()->findChildren<QLabel*>())
            if (label->text().toStdString() == status.title) {
                // A label narrower than its size hint would cut its text. Going from a short title
                // such as "Paused" to a longer one shows whether the readout grows with it.
                EXPECT_GE(label->width(), label->sizeHint().width()) << status.title;
            }
        // The parent is drawn, so the picture holds the readout in its surroundings. The "paused"
        // row, for example, gives status-readout-paused.png.
        keep(*view.statusReadout()->parentWidget(), "status-readout-" + std::string(row.name) + ".png");
        // Undone only after the picture is taken, since the view is to show the row's own state.
        row.leave();
    }
    // Runs the work the rows left scheduled while the environment and the view still exist.
    h.scheduler.runUntilIdle();
}

TEST(ShellPages, TheSettingsBoxChoosesThePresentation) {
    ensureApplication();
    testing::EnvironmentHarness h;
    AppSettings& settings = h.make().settings();
    MainWindowSelection selection;
    MainWindowView view(selection, MainWindowPresenter::window, ShellPages::factories(settings));
    view.resize(1080, 732);
    view.show();
    // The box is looked up only after it has been asked for and the event loop has run.
    view.showSettings();
    QCoreApplication::processEvents();
    QWidget* box = view.settingsBox();
    ASSERT_TRUE(box);
    auto* keepIcon = box->findChild<QCheckBox*>("keepsTrayIcon");
    auto* dock = box->findChild<QRadioButton*>("dockWindow");
    ASSERT_TRUE(keepIcon && dock);
    // Keeping the tray icon is a choice only in dock window mode, so the check box starts disabled
    // and the click on the radio button below enables it.
    EXPECT_FALSE(keepIcon->isEnabled());
    dock->click();
    EXPECT_EQ(settings.presentationMode.get(), AppPresentationMode::dockWindow);
    EXPECT_TRUE(keepIcon->isEnabled());
    // QAbstractButton::click() does nothing on a disabled button, so this click reaches the
    // setting only because the dock mode was chosen first.
    keepIcon->click();
    EXPECT_FALSE(settings.keepsMenuBarIconInDock.get());
}

TEST(MainWindowController, KeepsTheSidebarStateAndTheFrameAndCountsItsShowings) {
    ensureApplication();
    // The count of open windows is shared by the tests of one process. It is reset here and again
    // at the end, so neither an earlier test nor this one shifts another's numbers.
    ActivationPolicy::resetForTesting();
    testing::EnvironmentHarness h({{"window.sidebarCollapsed", SettingValue::ofBool(true)}});
    AppSettings& settings = h.make().settings();
    // Held in a shared pointer because the second controller below gets the same store: that is
    // how the saved frame passes from one to the other.
    auto defaults = std::make_shared<platform::InMemoryUserDefaults>();
    MainWindowController controller(settings, defaults, ShellPages::factories(settings));
    // A fixed free area makes the sizes below independent of the screen the test runs on.
    controller.setAvailableGeometryForTesting(QRect(0, 0, 1920, 1050));
    EXPECT_TRUE(controller.selection().isSidebarCollapsed.get()) << "seeded from the setting";
    // The three numbers are the content's width, its height without the toolbar, and the height of
    // what stands above it. Without a window that last part is the toolbar's 52 alone.
    EXPECT_EQ(controller.panelBody(), (PanelBody{1080, 680, 52})) << "no window, nothing saved";

    controller.showMainWindow(MainWindowItem::kinds);
    // Showing without an item keeps the one already chosen, so kinds is still selected below.
    controller.showMainWindow(std::nullopt);
    EXPECT_EQ(ActivationPolicy::openWindowCount, 1) << "shown twice, counted once";
    EXPECT_EQ(controller.selection().item.get(), MainWindowItem::kinds);
    const int toolbar = int(MainWindowView::toolbarHeight);
    EXPECT_EQ(controller.view()->size(), QSize(1080, 680 + toolbar)) << "1080 x 680 under the toolbar";
    // geometry() leaves out the window's frame and frameGeometry() includes it, so the difference
    // of their tops is the title bar. It is measured because its height depends on the platform.
    const double titleBar = controller.window()->geometry().top() - controller.window()->frameGeometry().top();
    EXPECT_EQ(controller.panelBody(), (PanelBody{1080, 680, titleBar + 52}))
        << "the panel keeps its size once the window exists";
    // Far below the minimum on purpose: the window must stop at 960 wide and 560 high plus the
    // toolbar.
    controller.window()->resize(100, 100);
    EXPECT_EQ(controller.view()->size(), QSize(960, 560 + toolbar)) << "the smallest content";
    // The setting was seeded as collapsed, so one toggle must write false.
    controller.view()->toggleSidebar();
    EXPECT_FALSE(settings.isSidebarCollapsed.get()) << "written back";

    controller.window()->setGeometry(50, 60, 1100, 700);
    controller.window()->close();
    EXPECT_EQ(ActivationPolicy::openWindowCount, 0);
    // Closing the window is what stores the frame. It is kept as a string, which savedFrame turns
    // back into x, y, width and height.
    auto stored = defaults->value(MainWindowFrame::frameKey);
    ASSERT_TRUE(stored);
    const auto* text = std::get_if<std::string>(&*stored);
    ASSERT_TRUE(text);
    EXPECT_EQ(MainWindowFrame::savedFrame(*text), (MainWindowFrame::Frame{50, 60, 1100, 700}));
    // The close above already took the count to 0. A second notice of closing must leave it there.
    controller.windowWillClose();
    EXPECT_EQ(ActivationPolicy::openWindowCount, 0) << "never below zero";

    MainWindowController again(settings, defaults, ShellPages::factories(settings));
    // The saved frame ends at 60 + 700 = 760, below this screen's 740, so the geometry check shows
    // that a saved frame is used as it is and not fitted to the screen.
    again.setAvailableGeometryForTesting(QRect(0, 0, 1366, 740));
    EXPECT_EQ(again.panelBody(), (PanelBody{1100, 700, 52})) << "the saved size before the window exists";
    EXPECT_EQ(again.makeMainWindow()->geometry(), QRect(50, 60, 1100, 700)) << "a saved frame wins on any screen";
    ActivationPolicy::resetForTesting();
}

// The panel borrows the live content under the toolbar, and as its chrome
// all the window's frame holds above that content, the menu bar included.
TEST(MainWindowController, ThePanelBorrowsTheLiveContentAndEverythingAboveItAsChrome) {
    ensureApplication();
    ActivationPolicy::resetForTesting();
    testing::EnvironmentHarness h;
    AppSettings& settings = h.make().settings();
    MainWindowController controller(settings, std::make_shared<platform::InMemoryUserDefaults>(),
                                    ShellPages::factories(settings));
    controller.setAvailableGeometryForTesting(QRect(0, 0, 1920, 1050));
    // Has to be set before the window is made. The hook runs when controller.window() already
    // exists, and the window becomes the menu bar's parent and so its owner.
    controller.onMade = [&] {
        auto* bar = new QMenuBar(controller.window());
        bar->addMenu(QStringLiteral("File"));
        controller.window()->layout()->setMenuBar(bar);
    };
    controller.makeMainWindow();
    // The menu bar is already there, but before the first showing its height is not counted and
    // the chrome stays at 52.
    EXPECT_EQ(controller.panelBody(), (PanelBody{1080, 680, 52})) << "not laid out before it shows";

    controller.showMainWindow(MainWindowItem::home);
    QWidget* window = controller.window();
    const auto* bar = qobject_cast<const QMenuBar*>(window->layout()->menuBar());
    ASSERT_TRUE(bar);
    ASSERT_GT(bar->height(), 0);
    // The view's top in the window's own coordinates, which is how far the layout has pushed it
    // down to make room for the menu bar.
    const int viewTop = controller.view()->mapTo(window, QPoint(0, 0)).y();
    EXPECT_GE(viewTop, bar->height()) << "the view stands under the menu bar";
    // Title bar, then what lies between the window's top and the view, then the toolbar. With a
    // title bar of 0 and a view that starts at 22, for example, it would be 0 + 22 + 52 = 74.
    const double above = window->geometry().top() - window->frameGeometry().top() + viewTop + 52;
    EXPECT_EQ(controller.panelBody(), (PanelBody{1080, 680, above}));

    // The height is built from its parts so that exactly 700 is left for the content. The chrome
    // must not change with the window's size.
    window->resize(1200, viewTop + 52 + 700);
    EXPECT_EQ(controller.panelBody(), (PanelBody{1200, 700, above})) << "follows the window's size";
    controller.window()->close();
    ActivationPolicy::resetForTesting();
}

// The sidebar has the keys when the window first shows; showing it again,
// open or after a close, leaves them in the field the user was typing in.
TEST(MainWindowController, ShowingTheWindowAgainLeavesTheKeysWhereTheyWere) {
    ensureApplication();
    ActivationPolicy::resetForTesting();
    testing::EnvironmentHarness h;
    AppSettings& settings = h.make().settings();
    // Pages of the test's own, each with one text field, give the focus a known place to go.
    MainWindowView::Factories factories;
    factories.page = [](MainWindowItem) {
        auto* page = new QWidget;
        (new QLineEdit(page))->setObjectName("field");
        return page;
    };
    factories.settingsBox = [](std::function<void()>) { return new QWidget; };
    MainWindowController controller(settings, std::make_shared<platform::InMemoryUserDefaults>(), factories);
    controller.setAvailableGeometryForTesting(QRect(0, 0, 1920, 1050));
    controller.showMainWindow(MainWindowItem::home);
    QCoreApplication::processEvents();
    // Qt reports a focus widget only while one of the application's windows is active, so this is
    // asserted before the focus is compared.
    ASSERT_TRUE(controller.window()->isActiveWindow());
    EXPECT_EQ(QApplication::focusWidget(), controller.view()->sidebar()) << "the first showing";

    auto* field = controller.view()->currentPage()->findChild<QLineEdit*>("field");
    ASSERT_TRUE(field);
    // Takes the focus away from the sidebar, as a click into the field would. Without this the
    // next showings could not tell "left alone" from "set to the sidebar again".
    field->setFocus(Qt::MouseFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), field);
    controller.showMainWindow(std::nullopt);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), field) << "shown again while open";

    controller.window()->close();
    // No item is given, so the page stays the same. The field found before the close must be the
    // one that has the focus afterwards, so the page has to outlive the close.
    controller.showMainWindow(std::nullopt);
    QCoreApplication::processEvents();
    ASSERT_TRUE(controller.window()->isActiveWindow());
    EXPECT_EQ(QApplication::focusWidget(), field) << "shown again after a close";
    controller.window()->close();
    ActivationPolicy::resetForTesting();
}

// A common laptop's screen under a desktop panel cannot hold the default
// window with its title bar: the first window fits its free area, keeps its
// width and the smallest content; a smaller screen still gets the smallest.
TEST(MainWindowController, TheFirstWindowFitsASmallScreenButNeverGoesBelowTheSmallestContent) {
    ensureApplication();
    ActivationPolicy::resetForTesting();
    testing::EnvironmentHarness h;
    AppSettings& settings = h.make().settings();
    const int toolbar = int(MainWindowView::toolbarHeight);
    {
        MainWindowController controller(settings, std::make_shared<platform::InMemoryUserDefaults>(),
                                        ShellPages::factories(settings));
        // The default content is 680 + 52 = 732 high, which leaves only 8 of the 740 for a title
        // bar. The area starts at y = 28, as under a panel at the top, so a frame placed at 0
        // would fail too.
        const QRect laptop(0, 28, 1366, 740);
        controller.setAvailableGeometryForTesting(laptop);
        const QRect frame = controller.makeMainWindow()->geometry();
        // geometry() is the window without its title bar, so lying inside the free area is not
        // enough: the next check wants space left above it.
        EXPECT_TRUE(laptop.contains(frame))
            << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
        EXPECT_GT(frame.top(), laptop.top()) << "room for the title bar";
        EXPECT_EQ(frame.width(), 1080);
        EXPECT_LT(frame.height(), 680 + toolbar);
        EXPECT_GE(frame.height(), 560 + toolbar);
    }
    {
        // A new, empty store, so that no saved frame takes the place of the computed one.
        MainWindowController controller(settings, std::make_shared<platform::InMemoryUserDefaults>(),
                                        ShellPages::factories(settings));
        // Smaller than the smallest content in both directions, 800 against 960 and 560 against
        // 560 plus the toolbar, so the window has to be larger than the free area.
        controller.setAvailableGeometryForTesting(QRect(0, 0, 800, 560));
        controller.showMainWindow(MainWindowItem::home);
        EXPECT_EQ(controller.view()->size(), QSize(960, 560 + toolbar)) << "the smallest content";
        controller.window()->close();
    }
    ActivationPolicy::resetForTesting();
}

} // namespace
} // namespace quillotte
