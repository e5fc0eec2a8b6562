/*
 * Checks the tray menu from two sides. MenuBarMenu::items turns an Inputs value into an ordered
 * list of rows, and the first tests fill Inputs by hand and compare titles, positions and enabled
 * states. The later tests let MenuBarCommands build Inputs from a started environment, perform
 * actions on it and watch the result in the settings, the coordinator, the fake launcher and a
 * list of recorded hook calls. Rows are addressed by index, so adding or moving a menu item shifts
 * the numbers used throughout.
 */
#include "ZudavavozIze/Presentation/MenuBarMenu.h"

#include "ZudavavozIze/Presentation/MenuBarCommands.h"
#include "ZudavavozIze/Settings/AppSettings.h"
#include "ZudavavozIze/tests/App/EnvironmentHarness.h"
#include "ZudavavozIze/App/EnvironmentPresentation.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

using A = HotkeyMonitorAvailability;
using testing::EnvironmentHarness;

// One trigger state with the status line and trigger item it must produce. An empty problem means
// that no state is known yet, and it gives the same two rows as an available trigger.
struct ProblemRow {
    const char* name;
    std::optional<A> problem;
    const char* statusLine;
    const char* triggerTitle;
    MenuBarAction triggerAction;
};

// clang-format off
const ProblemRow kProblemRows[] = {
    {"noneKnown",        std::nullopt,                           "Hold Right Alt to dictate",               "Check permissions…",                MenuBarAction::checkPermissions},
    {"available",        A::available(),                         "Hold Right Alt to dictate",               "Check permissions…",                MenuBarAction::checkPermissions},
    {"inputMonitoring",  A::missingInputMonitoringPermission(),  "Let Quillotte read the keyboard first",   "Let Quillotte read the keyboard…",  MenuBarAction::turnOnInputMonitoring},
    {"accessibility",    A::missingAccessibilityPermission(),    "Hold Right Alt to dictate",               "Turn on Accessibility…",            MenuBarAction::turnOnAccessibility},
    {"needsRestart",     A::needsRestartToTypeIntoOtherApps(),   "Restart Quillotte to finish setting up",  "Restart Quillotte",                 MenuBarAction::restartToFinishSetup},
    {"unavailable",      A::unavailable(""),                     "Hold Right Alt to dictate",               "The trigger is not running…",       MenuBarAction::showTriggerProblem},
};
// clang-format on

class MenuBarMenuByProblem : public ::testing::TestWithParam<ProblemRow> {};

// Inputs carries no streak line here, so the trigger item sits at index 1, directly under the
// status line, and the first separator at index 2.
TEST_P(MenuBarMenuByProblem, StatusLineAndTriggerItemFollowTheProblem) {
    const ProblemRow& row = GetParam();
    MenuBarMenu::Inputs in;
    in.triggerName = "Right Alt";
    in.hotkeyProblem = row.problem;
    const auto items = MenuBarMenu::items(in);
    // ASSERT rather than EXPECT, because the indexing below would run past the end of a shorter
    // list.
    ASSERT_EQ(items.size(), 11u);
    EXPECT_EQ(items[0].title, row.statusLine);
    // The status line is text to read, not something to choose, so it carries no action.
    EXPECT_FALSE(items[0].action);
    EXPECT_EQ(items[1].title, row.triggerTitle);
    EXPECT_EQ(items[1].action, row.triggerAction);
    EXPECT_TRUE(items[2].isSeparator);
}

// The row's name becomes part of the test name, so names in the table must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(MenuBarMenu, MenuBarMenuByProblem, ::testing::ValuesIn(kProblemRows),
                         [](const auto& info) { return std::string(info.param.name); });

// Flattens a menu to its titles, with separators as "---", so that one comparison covers order,
// grouping and wording.
std::vector<std::string> titles(const std::vector<MenuBarItem>& items) {
    std::vector<std::string> out;
    for (const auto& item : items) out.push_back(item.isSeparator ? "---" : item.title);
    return out;
}

TEST(MenuBarMenu, ShowsTheStreakLineOnlyWhenThereIsOneAndFollowsPasteAndPause) {
    MenuBarMenu::Inputs in;
    in.triggerName = "Right Alt";
    const auto plain = MenuBarMenu::items(in);
    EXPECT_EQ(titles(plain),
              (std::vector<std::string>{"Hold Right Alt to dictate", "Check permissions…", "---",
                                        "Paste last transcript", "Pause dictation", "---", "Show Quillotte Window",
                                        "History…", "Settings…", "About Quillotte", "Quit Quillotte"}));
    // Inputs starts without a last transcript, so the paste item is listed but greyed out rather
    // than left out.
    EXPECT_FALSE(plain[3].isEnabled);
    EXPECT_EQ(plain[6].shortcut, "Ctrl+0");
    EXPECT_EQ(plain[10].shortcut, "Ctrl+Q");

    // The streak line goes in at index 1 and pushes the rest down by one: 11 items become 12,
    // paste moves from 3 to 4 and pause from 4 to 5.
    in.streakLine = "3 days in a row. Nothing yet today.";
    in.hasLastTranscript = true;
    in.isPaused = true;
    const auto busy = MenuBarMenu::items(in);
    ASSERT_EQ(busy.size(), 12u);
    EXPECT_EQ(busy[1].title, "3 days in a row. Nothing yet today.");
    EXPECT_FALSE(busy[1].action);
    EXPECT_TRUE(busy[4].isEnabled);
    EXPECT_EQ(busy[5].title, "Resume dictation");
}

TEST(MenuBarCommands, PauseRestartAndHooksActOnTheEnvironment) {
    EnvironmentHarness h;
    h.started();
    std::vector<std::string> calls;
    MenuBarCommands::Hooks hooks;
    // Both ways of opening the set-up window leave a different entry, so the final comparison also
    // tells whether the window was asked to come to the front.
    hooks.openSetupWindow = [&](bool activates) { calls.push_back(activates ? "setup+activate" : "setup"); };
    hooks.openSystemSettings = [&](const std::string& page) { calls.push_back("settings:" + page); };
    hooks.quit = [&] { calls.push_back("quit"); };
    auto presentation = std::make_shared<EnvironmentPresentation>(h.environment);
    MenuBarCommands commands(h.environment->settings(), presentation, presentation, hooks);

    commands.perform(MenuBarAction::togglePause);
    EXPECT_TRUE(h.environment->coordinator()->isPaused());
    // Building the menu again from the commands shows that the pause reached Inputs. Index 4 is
    // the pause item because there is no streak line.
    EXPECT_EQ(MenuBarMenu::items(commands.inputs(std::nullopt))[4].title, "Resume dictation");
    commands.perform(MenuBarAction::togglePause);
    EXPECT_FALSE(h.environment->coordinator()->isPaused());

    // Nothing to paste: the item is off and choosing it anyway does nothing.
    EXPECT_FALSE(commands.inputs(std::nullopt).hasLastTranscript);
    commands.perform(MenuBarAction::pasteLastTranscript);

    // A non-zero step is stored first so that the reset to 0 can be seen. The restart shows up as
    // one launch in the fake launcher and adds nothing to calls, not even "quit".
    h.settings->pendingSetupStepAfterRestart = 4;
    commands.perform(MenuBarAction::restartToFinishSetup);
    EXPECT_EQ(h.settings->pendingSetupStepAfterRestart.get(), 0);
    EXPECT_EQ(h.launcher->launches.size(), 1u);

    commands.perform(MenuBarAction::checkPermissions);
    commands.perform(MenuBarAction::showTriggerProblem);
    // Accessibility already trusted: nothing more to open.
    commands.perform(MenuBarAction::turnOnAccessibility);
    // The same action is performed before and after the grant is withdrawn, and just the second
    // one opens the settings page. Without the step in time the cached answer could still say that
    // the grant is there.
    h.fields->setTrusted(false);
    h.scheduler.advance(seconds(1)); // past the grants' short cache
    commands.perform(MenuBarAction::turnOnAccessibility);
    commands.perform(MenuBarAction::quit);
    // The order matters as well as the content: checking permissions activates the set-up window,
    // while showing the trigger problem opens it without activating.
    EXPECT_EQ(calls, (std::vector<std::string>{"setup+activate", "setup", "settings:accessibility", "quit"}));

    // An item whose window is not there yet says so and does nothing else.
    commands.perform(MenuBarAction::showAbout);
    // The hooks set above include none for the About window, so the count stays at the four calls
    // already compared.
    EXPECT_EQ(calls.size(), 4u);
}

// The tray icon's tooltip only says what the clicks do: what keeps
// dictation from working is told in the menu, one row each, and nothing
// while all is well.
TEST(MenuBarCommands, TheMenuTellsWhatKeepsDictationFromWorking) {
    EnvironmentHarness h;
    h.started();
    auto presentation = std::make_shared<EnvironmentPresentation>(h.environment);
    MenuBarCommands commands(h.environment->settings(), presentation, presentation, {});
    // Collects the titles above the first separator, which is where problems are told. The menu is
    // rebuilt on each call, so a changed environment shows at once.
    auto rows = [&] {
        const auto items = MenuBarMenu::items(commands.inputs(std::nullopt));
        std::vector<std::string> out;
        for (const auto& item : items) {
            if (item.isSeparator) break;
            out.push_back(item.title);
        }
        return out;
    };
    AppEnvironment& env = *h.environment;
    env.trigger().hotkeyProblem.set(HotkeyMonitorAvailability::available());
    EXPECT_EQ(rows(), (std::vector<std::string>{"Hold right Alt to dictate", "Check permissions…"}));
    env.trigger().hotkeyProblem.set(HotkeyMonitorAvailability::unavailable("no XInput2"));
    env.settingsNotice.set("Quillotte could not read its settings, so they are back at their defaults.");
    // Two problems at once give three rows: the trigger's reason replaces the status line, the
    // settings notice follows, and the trigger item closes the group.
    EXPECT_EQ(rows(),
              (std::vector<std::string>{"The trigger is not running: no XInput2",
                                        "Quillotte could not read its settings, so they are back at their defaults.",
                                        "The trigger is not running…"}));
}

} // namespace
} // namespace quillotte
