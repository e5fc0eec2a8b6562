/*
 * Builds the shell's menu bar and its shortcuts on plain widgets and reads back the rows, help and
 * keys a user would meet. The menu bar takes a function giving the current inputs, one receiving
 * the chosen command and, if wanted, the formatting center that adds the row of kinds. That row is
 * filled again when its menu is about to show, so a changed choice is looked for only after that
 * signal. The shortcuts can also be put on a window without a menu bar, where they go to the same
 * kind of command function.
 */
#include "ZudavavozIze/App/Shell/ShellMenuBar.h"

#include "DictationUI/tests/support/QtTestApplication.h"
#include "ZudavavozIze/Formatting/AppFormattingCenter.h"
#include "ZudavavozIze/Formatting/ToneOverrideSlot.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace quillotte {
namespace {

using testing::ensureApplication;

// Compares the action's full text and returns null when no menu matches, so callers assert the
// result before using it.
QMenu* menuNamed(QMenuBar& bar, const QString& title) {
    for (QAction* action : bar.actions())
        if (action->menu() && action->text() == title) return action->menu();
    return nullptr;
}

// The rows as shown: "---" for a divider, "> " before a submenu's title.
std::vector<std::string> rowsOf(QMenu& menu) {
    // A submenu for the kinds becomes "> Kind for the next dictation", so one comparison of lists
    // covers order, dividers and nesting.
    std::vector<std::string> rows;
    for (QAction* action : menu.actions()) {
        if (action->isSeparator())
            rows.push_back("---");
        else
            rows.push_back((action->menu() ? "> " : "") + action->text().toStdString());
    }
    return rows;
}

TEST(ShellMenuBar, TheDictationMenuEndsInADividerAndTheKindsWhoseHelpSaysWhatTheyAreFor) {
    ensureApplication();
    // Declared before the window and so destroyed after it, as the menu bar built on the window is
    // given a plain pointer to it.
    AppFormattingCenter center(std::make_shared<ToneOverrideSlot>());
    QWidget window;
    QMenuBar* bar = makeShellMenuBar(
        &window, [] { return PresentationCommands::Inputs{}; }, [](auto) {}, &center);
    QMenu* dictation = menuNamed(*bar, "Dictation");
    ASSERT_TRUE(dictation);
    EXPECT_EQ(rowsOf(*dictation), (std::vector<std::string>{"Paste last transcript", "Pause dictation", "---",
                                                            "> Kind for the next dictation"}));
    // The menu shows the tooltips of rows that have help of their own, as
    // the tray's menu does.
    QAction* kinds = dictation->actions().back();
    EXPECT_TRUE(dictation->toolTipsVisible());
    EXPECT_EQ(kinds->toolTip().toStdString(), "Which rules tidy up your next dictation.");
    EXPECT_EQ(kinds->statusTip().toStdString(), "Which rules tidy up your next dictation.");
    QAction* paste = dictation->actions().front();
    // Qt gives an action's text as its tooltip when none was set, so equality here means no help
    // was given.
    EXPECT_EQ(paste->toolTip(), paste->text()) << "the paste row has no help of its own";

    // Filled again at each opening, retitled by a choice, with the help kept.
    center.setSelection(KindChoice::builtIn(AppCategory::email));
    // The signal is sent by hand in place of opening the menu. The last row is then fetched anew,
    // as the refill may have replaced the action taken before.
    Q_EMIT dictation->aboutToShow();
    ASSERT_EQ(rowsOf(*dictation).back(), "> Next dictation: Email");
    EXPECT_EQ(dictation->actions().back()->toolTip().toStdString(), "Which rules tidy up your next dictation.");
}

// With the center left out, the divider goes as well as the kinds, so the menu does not end in a
// loose line.
TEST(ShellMenuBar, WithoutAFormattingCenterTheDictationMenuEndsAfterThePause) {
    ensureApplication();
    QWidget window;
    QMenuBar* bar = makeShellMenuBar(
        &window, [] { return PresentationCommands::Inputs{}; }, [](auto) {});
    QMenu* dictation = menuNamed(*bar, "Dictation");
    ASSERT_TRUE(dictation);
    EXPECT_EQ(rowsOf(*dictation), (std::vector<std::string>{"Paste last transcript", "Pause dictation"}));
}

// A window with no menu bar (the tray's panel) takes the menus' shortcuts,
// each handing its own command on.
TEST(ShellMenuBar, AWindowWithoutTheMenuBarTakesTheMenusShortcuts) {
    ensureApplication();
    using C = PresentationCommands::Command;
    QWidget window;
    std::vector<C> performed;
    addShellShortcuts(&window, [&](C command) { performed.push_back(command); });
    std::vector<std::string> keys;
    for (QAction* action : window.actions()) {
        // A window shortcut works wherever the focus is inside its window, so the panel's controls
        // need not pass the keys on.
        EXPECT_EQ(action->shortcutContext(), Qt::WindowShortcut);
        keys.push_back(action->shortcut().toString().toStdString());
        // Triggering each action as its key is read keeps the two lists in step: the first key,
        // "Ctrl+,", must have performed the first command, settings, and the last, "Ctrl+Y", the
        // history.
        action->trigger();
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"Ctrl+,", "Ctrl+N", "Ctrl+0", "Ctrl+Y"}));
    EXPECT_EQ(performed, (std::vector<C>{C::settings, C::openHome, C::showWindow, C::history}));
}

} // namespace
} // namespace quillotte
