#include "ZudavavozIze/App/Tray/TrayMenu.h"

#include "DictationUI/tests/support/QtTestApplication.h"
#include "TestSupport/Concurrency/ManualScheduler.h"

#include <QApplication>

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
    ASSERT_EQ(items.size(), 8u);
    EXPECT_EQ(items[0], "* Normal rules");
    EXPECT_EQ(items[1], "---");
    EXPECT_EQ(items[6], "Email");

    menu.pickForTesting(6);
    EXPECT_EQ(center.selection(), KindChoice::builtIn(AppCategory::email));
    EXPECT_EQ(center.slot()->value().category, AppCategory::email);
    scheduler.runUntilIdle();
    EXPECT_EQ(menu.shownKindTitleForTesting(), "Next dictation: Email");
    EXPECT_EQ(menu.shownKindItemsForTesting()[6], "* Email");
    EXPECT_EQ(menu.shownKindItemsForTesting()[0], "Normal rules");
    EXPECT_EQ(quits, 0);
}

TEST(TrayMenu, ShowsTheRowsAsTheyAreAtEachOpeningWithTheKindsAboveQuit) {
    ensureApplication();
    ManualScheduler scheduler;
    AppFormattingCenter center(std::make_shared<ToneOverrideSlot>());
    int quits = 0;
    TrayMenu menu(center, scheduler.main(), [&] { ++quits; });
    EXPECT_EQ(menu.shownItemsForTesting(),
              (std::vector<std::string>{"> Kind for the next dictation", "---", "Quit Quillotte"}));
    EXPECT_TRUE(menu.chooseForTesting("Quit Quillotte"));
    EXPECT_EQ(quits, 1);

    MenuBarMenu::Inputs in;
    in.triggerName = "Right Alt";
    std::vector<MenuBarAction> chosen;
    menu.setRows([&] { return MenuBarMenu::items(in); }, [&](MenuBarAction a) { chosen.push_back(a); });
    EXPECT_EQ(menu.shownItemsForTesting(),
              (std::vector<std::string>{"(off) Hold Right Alt to dictate", "Check permissions…", "---",
                                        "(off) Paste last transcript", "Pause dictation", "---",
                                        "Show Quillotte Window", "History…", "Settings…", "About Quillotte",
                                        "> Kind for the next dictation", "---", "Quit Quillotte"}));
    EXPECT_FALSE(menu.chooseForTesting("Paste last transcript"));

    // The menu is built again when it opens, from the state at that moment.
    in.hotkeyProblem = HotkeyMonitorAvailability::needsRestartToTypeIntoOtherApps();
    in.hasLastTranscript = true;
    menu.aboutToShow();
    const auto shown = menu.shownItemsForTesting();
    EXPECT_EQ(shown[0], "(off) Restart Quillotte to finish setting up");
    EXPECT_EQ(shown[1], "Restart Quillotte");
    EXPECT_EQ(shown[3], "Paste last transcript");
    EXPECT_TRUE(menu.chooseForTesting("Restart Quillotte"));
    EXPECT_TRUE(menu.chooseForTesting("Quit Quillotte"));
    EXPECT_EQ(chosen, (std::vector<MenuBarAction>{MenuBarAction::restartToFinishSetup, MenuBarAction::quit}));
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(menu.shownKindTitleForTesting(), "Kind for the next dictation");
}

} // namespace
} // namespace quillotte
