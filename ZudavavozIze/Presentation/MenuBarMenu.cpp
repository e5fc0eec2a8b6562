/*
 * Builds the tray menu as a flat list of rows from a snapshot of inputs, holding no state of its
 * own. Information comes first as disabled lines, then the one row that deals with the trigger,
 * then the dictation commands, then the windows and quitting. Choosing a row is carried out
 * elsewhere, by its action.
 */
#include "ZudavavozIze/Presentation/MenuBarMenu.h"

#include "ZudavavozIze/Presentation/TriggerHint.h"

namespace quillotte::MenuBarMenu {

namespace {

// A row to read, not to choose: it is disabled and is given no action.
MenuBarItem line(std::string title) {
    MenuBarItem item;
    item.title = std::move(title);
    item.isEnabled = false;
    return item;
}

MenuBarItem separator() {
    MenuBarItem item;
    item.isSeparator = true;
    return item;
}

MenuBarItem command(std::string title, MenuBarAction action, std::string shortcut = {}, bool enabled = true) {
    MenuBarItem item;
    item.title = std::move(title);
    item.action = action;
    item.shortcut = std::move(shortcut);
    item.isEnabled = enabled;
    return item;
}

} // namespace

// Picks a single row for the trigger's state. Both an absent problem and an explicit Available
// mean that it works, and then the row offers a check.
MenuBarItem triggerItem(const std::optional<HotkeyMonitorAvailability>& problem) {
    using A = HotkeyMonitorAvailability;
    if (!problem || problem->is<A::Available>()) return command("Check permissions…", MenuBarAction::checkPermissions);
    // "Input Monitoring" names a setting no desktop here has.
    if (problem->is<A::MissingInputMonitoringPermission>())
        return command("Let Quillotte read the keyboard…", MenuBarAction::turnOnInputMonitoring);
    if (problem->is<A::MissingAccessibilityPermission>())
        return command("Turn on Accessibility…", MenuBarAction::turnOnAccessibility);
    if (problem->is<A::NeedsRestartToTypeIntoOtherApps>())
        return command("Restart Quillotte", MenuBarAction::restartToFinishSetup);
    // Takes every availability not named above, so a new kind still gets a row that leads to the
    // set-up window.
    return command("The trigger is not running…", MenuBarAction::showTriggerProblem);
}

std::vector<MenuBarItem> items(const Inputs& inputs) {
    std::vector<MenuBarItem> rows;
    // The hint needs a state, so an absent problem is passed on as available.
    rows.push_back(line(TriggerHint::text(
        inputs.triggerName, inputs.hotkeyProblem.value_or(HotkeyMonitorAvailability::available()))));
    if (inputs.streakLine) rows.push_back(line(*inputs.streakLine));
    // A store that saves nothing and settings back at their defaults are told here, where the user looks when
    // something is amiss: silent, the history's loss would pass for success.
    if (inputs.storeProblem) rows.push_back(line(*inputs.storeProblem));
    if (inputs.settingsNotice) rows.push_back(line(*inputs.settingsNotice));
    // Its position varies: index 1 when there is no streak, store or settings line, index 4 with
    // all three, for 11 or 14 rows in total. Find rows by action, not by index.
    rows.push_back(triggerItem(inputs.hotkeyProblem));
    rows.push_back(separator());
    // Stays in the menu but disabled while there is no transcript, so the rows below do not move.
    rows.push_back(command("Paste last transcript", MenuBarAction::pasteLastTranscript, {}, inputs.hasLastTranscript));
    // One action serves both titles; the title names what choosing it will do, not the present
    // state.
    rows.push_back(command(inputs.isPaused ? "Resume dictation" : "Pause dictation", MenuBarAction::togglePause));
    rows.push_back(separator());
    // Command is Ctrl on this desktop.
    rows.push_back(command("Show Quillotte Window", MenuBarAction::showMainWindow, "Ctrl+0"));
    rows.push_back(command("History…", MenuBarAction::showHistory, "Ctrl+Y"));
    rows.push_back(command("Settings…", MenuBarAction::showSettings, "Ctrl+,"));
    rows.push_back(command("About Quillotte", MenuBarAction::showAbout));
    rows.push_back(command("Quit Quillotte", MenuBarAction::quit, "Ctrl+Q"));
    return rows;
}

} // namespace quillotte::MenuBarMenu
