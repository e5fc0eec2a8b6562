// What the running program's settings say about itself on the test desktop:
// with the language model chosen for clean-up and no model file in place,
// the rules clean every dictation up, and the Clean-up pane says the model
// file is missing instead of "Ready"; a daily goal changed in the settings
// is the one Home measures today against, at once.
#include "DictationData/History/HistoryStore.h"
#include "DictationData/tests/support/HistoryFixture.h"
#include "DictationData/tests/support/StoreFixtures.h"
#include "DictationData/tests/support/StoreRun.h"
#include "Platform/Defaults/JsonFileUserDefaults.h"
#include "Platform/tests/desktop/helpers/support/AccessibleTree.h"
#include "Platform/tests/desktop/helpers/support/X11TestDesktop.h"
#include "TestSupport/Concurrency/ManualScheduler.h"
#include "ZudavavozIze/tests/desktop/Shell/ShellWindows.h"
#include "ZudavavozIze/tests/desktop/support/AppProcess.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

namespace quillotte {
namespace {

namespace fs = std::filesystem;
using testing::AppProcess;
using testing::eventually;

// Runs the whole program as a separate process on a throwaway home directory and reads its state
// from outside, through its log, its windows and the accessibility tree. Each test writes the
// stored state first, starts the program on it, then starts it a second time with --settings to
// bring up the settings window. That second process ends by itself, so windows and accessible
// elements are looked up under the first one's pid. At the end the program is terminated before
// its directory is removed.
TEST(SettingsStatesOnDesktop, TheCleanupPaneSaysTheModelFileIsMissingWhileTheRulesCleanUp) {
    if (!std::getenv("QUILLOTTE_DESKTOP")) GTEST_SKIP() << "needs scripts/with-desktop.sh";
    auto desktop = testing::X11TestDesktop::connect();
    ASSERT_TRUE(desktop);
    // The process id keeps simultaneous runs apart, and the other test uses a different prefix, so
    // neither finds the other's files.
    const fs::path home = fs::temp_directory_path() / ("quillotte-states-" + std::to_string(getpid()));
    fs::create_directories(home / "config");
    {
        // The store is held only within this block, so it is closed before the program opens the
        // same home.
        auto defaults = platform::JsonFileUserDefaults::open(home / "config" / "defaults.json");
        ASSERT_TRUE(defaults);
        ASSERT_TRUE(defaults->setValue("dictation.onboarding.completed", platform::DefaultsValue(true)));
        ASSERT_TRUE(
            defaults->setValue("dictation.engine.cleanup", platform::DefaultsValue(std::string("apple.on-device"))));
        // Decides which pane the settings window opens on; the window looked for below is titled
        // "Clean-up" accordingly.
        ASSERT_TRUE(defaults->setValue("dictation.settings.lastPane", platform::DefaultsValue(std::string("cleanup"))));
    }
    auto app = AppProcess::start({{}, {}, home});
    ASSERT_TRUE(app);
    // Both log lines are awaited before the settings are opened, so the pane is examined after the
    // program has fallen back to the rules.
    ASSERT_TRUE(app->waitForLog("the on-device clean-up model is not in place")) << app->log();
    ASSERT_TRUE(app->waitForLog("cleanup rule-based")) << "the rules clean up";

    auto second = AppProcess::start({{"--settings"}, {}, home});
    ASSERT_TRUE(second);
    // Zero means the second start handed its request over and ended normally.
    EXPECT_EQ(second->waitForExit(), 0);
    // A window counts only once it is viewable, since one can exist with its title before it is
    // mapped.
    EXPECT_TRUE(eventually([&] {
        for (const auto& w : testing::windowsOf(desktop->display(), app->pid()))
            if (w.isViewable && w.name == "Clean-up") return true;
        return false;
    })) << "no Clean-up pane";
    // Each try reads a new tree, so text that appears late is still found.
    EXPECT_TRUE(eventually([&] { return testing::AccessibleTree(app->pid()).has("No model file"); }))
        << ::testing::PrintToString(testing::AccessibleTree(app->pid()).names());
    // Asked once without waiting, because the pane has already shown its missing-file text by now.
    EXPECT_TRUE(testing::AccessibleTree(app->pid()).has("Cleaning up with: Built-in rules"))
        << "a model that is not there is not on";
    EXPECT_EQ(app->terminate(), 0);
    std::error_code error;
    // The error_code overload reports a failed removal through `error` instead of throwing out of
    // the test.
    fs::remove_all(home, error);
}

TEST(SettingsStatesOnDesktop, HomeMeasuresTodayAgainstTheGoalJustChosen) {
    if (!std::getenv("QUILLOTTE_DESKTOP")) GTEST_SKIP() << "needs scripts/with-desktop.sh";
    auto desktop = testing::X11TestDesktop::connect();
    ASSERT_TRUE(desktop);
    const fs::path home = fs::temp_directory_path() / ("quillotte-goal-" + std::to_string(getpid()));
    fs::create_directories(home / "config");
    {
        // Two dictations of three words today, in the store the program opens.
        ManualScheduler scheduler;
        // Everything that touches the store lives in this block, so it is let go before the
        // program opens the same files.
        auto container = testing::openStore(home / "data");
        ASSERT_TRUE(container);
        auto history = std::make_shared<HistoryStore>(container, scheduler.makeStrand(), scheduler.wallClock());
        // Two drafts of three words each make the "2 dictations, 6 words" that Home is expected to
        // show.
        for (int i = 0; i < 2; ++i) {
            DictationDraft draft = testing::draftOf(
                "one two three",
                Date::fromUnixSeconds(
                    std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count()));
            // Which day a moment belongs to depends on the time zone, so the draft carries the
            // machine's own, and the present moment falls on today.
            draft.timeZone = TimeZone::current();
            testing::valueOf(testing::runTask(scheduler, history->recordDictation(draft)));
        }
        // Saved explicitly, as the program is another process and can only read what has reached
        // the files.
        testing::valueOf(testing::runTask(scheduler, history->saveUnsavedDictations()));
        auto defaults = platform::JsonFileUserDefaults::open(home / "config" / "defaults.json");
        ASSERT_TRUE(defaults);
        ASSERT_TRUE(defaults->setValue("dictation.onboarding.completed", platform::DefaultsValue(true)));
        ASSERT_TRUE(
            defaults->setValue("dictation.presentation.mode", platform::DefaultsValue(std::string("dockWindow"))));
        // The row with the daily goal, looked up below as "Change a day counts after", is reached
        // with this pane open.
        ASSERT_TRUE(defaults->setValue("dictation.settings.lastPane", platform::DefaultsValue(std::string("history"))));
    }
    auto app = AppProcess::start({{}, {}, home});
    ASSERT_TRUE(app);
    // One dictation a day, the default: today is met.
    const std::string met = "Goal met. 2 dictations, 6 words.";
    // Awaited before the goal is touched, so the change seen later starts from a goal known to be
    // met.
    ASSERT_TRUE(eventually([&] {
        return testing::AccessibleTree(app->pid()).has(testing::AccessibleElement(met).hiddenToo());
    })) << ::testing::PrintToString(testing::AccessibleTree(app->pid()).names());

    auto second = AppProcess::start({{"--settings"}, {}, home});
    ASSERT_TRUE(second);
    EXPECT_EQ(second->waitForExit(), 0);
    const auto change = testing::AccessibleElement::button("Change a day counts after");
    std::optional<testing::ScreenBox> button;
    // The lambda stores each try in `button`, so once the assertion has passed the optional holds
    // the box that is clicked next.
    ASSERT_TRUE(
        eventually([&] { return (button = testing::AccessibleTree(app->pid()).screenBox(change)).has_value(); }));
    // Aims at the middle of the button: a box at x 100 that is 40 wide is clicked at x 120.
    testing::movePointer(desktop->display(), button->x + button->width / 2, button->y + button->height / 2);
    XTestFakeButtonEvent(desktop->display(), 1, True, CurrentTime);
    XTestFakeButtonEvent(desktop->display(), 1, False, CurrentTime);
    // Xlib buffers requests; without the flush the click could stay in this process while the test
    // waits for a menu.
    XFlush(desktop->display());
    // The arrow keys must not be sent before the menu is up, or the window beneath would get them.
    ASSERT_TRUE(eventually([&] { return testing::popupOf(desktop->display(), app->pid()).has_value(); }));
    // 1, 2, then 3 dictations: the first Down takes the first choice.
    for (int i = 0; i < 3; ++i) desktop->tap(XKeysymToKeycode(desktop->display(), XK_Down));
    // Three Downs have reached the third choice, three dictations. Today has two, so the goal that
    // was met at one no longer is.
    desktop->tap(XKeysymToKeycode(desktop->display(), XK_Return));
    // Both conditions are tested on one reading of the tree. The second is needed because the old
    // sentence ends in the same words as the new one, and it has to be gone.
    EXPECT_TRUE(eventually([&] {
        const testing::AccessibleTree tree(app->pid());
        return tree.has(testing::AccessibleElement("2 dictations, 6 words.").hiddenToo()) &&
               !tree.has(testing::AccessibleElement(met).hiddenToo());
    })) << "two of three dictations do not meet the goal";
    EXPECT_EQ(app->terminate(), 0);
    std::error_code error;
    fs::remove_all(home, error);
}

} // namespace
} // namespace quillotte
