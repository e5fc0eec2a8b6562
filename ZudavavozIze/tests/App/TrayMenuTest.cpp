/*
 * Drives the tray menu without a real tray: it reads the rows as text, picks them by title or
 * index, and checks what reaches the callbacks and the formatting center. The rows come from a
 * function given to setRows, which is asked again when the menu is about to show. The submenu for
 * the next dictation's kind comes last and follows the center's selection. Work for the main
 * executor sits in a ManualScheduler, so the tests run it before they read a title that should
 * have changed.
 */
#include "ZudavavozIze/App/Tray/TrayMenu.h"

#include "DictationUI/tests/support/QtTestApplication.h"
#include "TestSupport/Concurrency/ManualScheduler.h"

#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QMenu>
#include <QToolTip>

#include <gtest/gtest.h>

#include <cstdlib>

namespace quillotte {
namespace {

using testing::ensureApplication;

TEST(TrayMenu, ShowsTheNextDictationKindAndFollowsAChoice) {
    ensureApplication();
    ManualScheduler scheduler;
    AppFormattingCenter center(std::make_shared<ToneOverrideSlot>());
    int quits = 0;
    TrayMenu menu(center, scheduler.main(), [&] { ++quits; });
    EXPECT_EQ(menu.shownKindTitleForTesting(), "Kind for the next dictation");
    const auto items = menu.shownKindItemsForTesting();
    // The tests below index into the list, so a wrong count has to stop the test here.
    ASSERT_EQ(items.size(), 8u);
    EXPECT_EQ(items[0], "* Normal rules");
    EXPECT_EQ(items[1], "---");
    EXPECT_EQ(items[6], "Email");

    // The index counts dividers as well: 0 is "Normal rules", 1 the divider and 6 "Email", as
    // checked above.
    menu.pickForTesting(6);
    // The center and its slot hold the choice before the scheduler has run. The menu's own texts
    // are read only after it has, with the star moved from item 0 to item 6.
    EXPECT_EQ(center.selection(), KindChoice::builtIn(AppCategory::email));
    EXPECT_EQ(center.slot()->value().category, AppCategory::email);
    scheduler.runUntilIdle();
    EXPECT_EQ(menu.shownKindTitleForTesting(), "Next dictation: Email");
    EXPECT_EQ(menu.shownKindItemsForTesting()[6], "* Email");
    EXPECT_EQ(menu.shownKindItemsForTesting()[0], "Normal rules");
    EXPECT_EQ(quits, 0);
}

TEST(TrayMenu, ShowsTheRowsAsTheyAreAtEachOpeningThenADividerAndTheKinds) {
    ensureApplication();
    ManualScheduler scheduler;
    AppFormattingCenter center(std::make_shared<ToneOverrideSlot>());
    int quits = 0;
    TrayMenu menu(center, scheduler.main(), [&] { ++quits; });
    // Until setRows is called the menu offers only Quit, and that row calls the constructor's
    // callback.
    EXPECT_EQ(menu.shownItemsForTesting(),
              (std::vector<std::string>{"Quit Quillotte", "---", "> Kind for the next dictation"}));
    EXPECT_TRUE(menu.chooseForTesting("Quit Quillotte"));
    EXPECT_EQ(quits, 1);

    MenuBarMenu::Inputs in;
    in.triggerName = "Right Alt";
    std::vector<MenuBarAction> chosen;
    // Both lambdas capture by reference, so a later change to the inputs is seen the next time the
    // rows are asked for.
    menu.setRows([&] { return MenuBarMenu::items(in); }, [&](MenuBarAction a) { chosen.push_back(a); });
    EXPECT_EQ(menu.shownItemsForTesting(),
              (std::vector<std::string>{"(off) Hold Right Alt to dictate", "Check permissions…", "---",
                                        "(off) Paste last transcript", "Pause dictation", "---",
                                        "Show Quillotte Window", "History…", "Settings…", "About Quillotte",
                                        "Quit Quillotte", "---", "> Kind for the next dictation"}));
    // A row marked "(off)" cannot be chosen. That no action came from it shows below, where only
    // two actions were recorded.
    EXPECT_FALSE(menu.chooseForTesting("Paste last transcript"));

    // The menu is built again when it opens, from the state at that moment.
    in.hotkeyProblem = HotkeyMonitorAvailability::needsRestartToTypeIntoOtherApps();
    in.hasLastTranscript = true;
    // No menu really opens here, so the opening is announced by hand.
    menu.aboutToShow();
    const auto shown = menu.shownItemsForTesting();
    EXPECT_EQ(shown[0], "(off) Restart Quillotte to finish setting up");
    EXPECT_EQ(shown[1], "Restart Quillotte");
    // The two restart rows replace the first two rows one for one, so the paste row stays at index
    // 3 and is now enabled.
    EXPECT_EQ(shown[3], "Paste last transcript");
    EXPECT_TRUE(menu.chooseForTesting("Restart Quillotte"));
    EXPECT_TRUE(menu.chooseForTesting("Quit Quillotte"));
    // Once rows are set, Quit arrives as an action like the others. The constructor's callback is
    // not called again, so its count stays at 1.
    EXPECT_EQ(chosen, (std::vector<MenuBarAction>{MenuBarAction::restartToFinishSetup, MenuBarAction::quit}));
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(menu.shownKindTitleForTesting(), "Kind for the next dictation");
    EXPECT_EQ(menu.shownItemsForTesting().back(), "> Kind for the next dictation") << "still last after a rebuild";
}

// What a pointer resting on the row shows.
std::string tooltipOver(QMenu& menu, QAction* row) {
    // Hides a tip left from an earlier call first. The help event is sent, not posted, so the menu
    // has handled it before the result is read. An empty string means no tip is visible.
    QToolTip::hideText();
    const QPoint at = menu.actionGeometry(row).center();
    QHelpEvent event(QEvent::ToolTip, at, menu.mapToGlobal(at));
    QCoreApplication::sendEvent(&menu, &event);
    return QToolTip::isVisible() ? QToolTip::text().toStdString() : std::string();
}

TEST(TrayMenu, TheKindSubmenuTellsWhatItIsForAndOtherRowsShowNoHelp) {
    ensureApplication();
    ManualScheduler scheduler;
    AppFormattingCenter center(std::make_shared<ToneOverrideSlot>());
    TrayMenu menu(center, scheduler.main(), [] {});
    MenuBarMenu::Inputs in;
    in.triggerName = "Right Alt";
    menu.setRows([&] { return MenuBarMenu::items(in); }, [](MenuBarAction) {});
    QMenu* shown = menu.menuForTesting();
    const QList<QAction*> rows = shown->actions();
    ASSERT_GE(rows.size(), 3);
    QAction* kinds = rows.back();
    ASSERT_TRUE(kinds->menu());
    EXPECT_EQ(kinds->statusTip().toStdString(), "Which rules tidy up your next dictation.");
    // The menu ends with Quit, a divider and the kinds, which makes the third row from the end
    // Quit.
    EXPECT_EQ(tooltipOver(*shown, rows[rows.size() - 3]), "") << "Quit has no help";
    EXPECT_EQ(tooltipOver(*shown, kinds), "Which rules tidy up your next dictation.");
    QToolTip::hideText();

    // A choice retitles the submenu; its help stays.
    menu.pickForTesting(6);
    scheduler.runUntilIdle();
    menu.aboutToShow();
    // The action is fetched again because a rebuild may have replaced the one held before.
    kinds = shown->actions().back();
    EXPECT_EQ(kinds->text().toStdString(), "Next dictation: Email");
    EXPECT_EQ(kinds->toolTip().toStdString(), "Which rules tidy up your next dictation.");
}

} // namespace
} // namespace quillotte
