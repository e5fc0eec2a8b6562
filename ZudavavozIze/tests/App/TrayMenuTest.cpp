#include "ZudavavozIze/App/Tray/TrayMenu.h"

#include "DictationCore/Concurrency/ManualScheduler.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

namespace quillotte {
namespace {

void ensureApplication() {
    if (QCoreApplication::instance()) return;
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "quillotte-tray-menu-test";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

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

} // namespace
} // namespace quillotte
