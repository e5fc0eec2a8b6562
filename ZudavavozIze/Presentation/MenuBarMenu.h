#pragma once

#include "DictationCore/Hotkey/HotkeyMonitorAvailability.h"

#include <optional>
#include <string>
#include <vector>

namespace quillotte {

// What choosing an item of the tray menu asks for.
enum class MenuBarAction {
    checkPermissions,      // open the set-up window and bring the application forward
    turnOnInputMonitoring, // ask for the keyboard watch, else open the desktop's page for it
    turnOnAccessibility,   // ask for accessibility, else open the desktop's page for it
    restartToFinishSetup,  // forget any set-up step to resume, then restart
    showTriggerProblem,    // open the set-up window (without bringing it forward)
    pasteLastTranscript,
    togglePause,
    showMainWindow,
    showHistory,
    showSettings,
    showAbout,
    quit,
};

// One row of the tray menu: a separator, a line of text that cannot be
// chosen, or a command.
struct MenuBarItem {
    std::string title;
    std::optional<MenuBarAction> action; // none: a status line or a separator
    bool isSeparator = false;
    bool isEnabled = true;
    std::string shortcut; // a Qt key sequence such as "Ctrl+0", or empty

    friend bool operator==(const MenuBarItem&, const MenuBarItem&) = default;
};

// The tray menu as a value: recomputed from what it reads each time the menu
// opens, so it always shows the current trigger problem, pause state and
// streak. Holds no state; knows no toolkit.
namespace MenuBarMenu {

struct Inputs {
    std::string triggerName;
    std::optional<HotkeyMonitorAvailability> hotkeyProblem; // none: no problem known
    std::optional<std::string> streakLine;                  // none: no streak line
    std::optional<std::string> storeProblem;                // none: the store is fine
    std::optional<std::string> settingsNotice;              // none: the settings read
    bool hasLastTranscript = false;
    bool isPaused = false;
};

std::vector<MenuBarItem> items(const Inputs& inputs);

// The trigger row's title and action for a problem.
MenuBarItem triggerItem(const std::optional<HotkeyMonitorAvailability>& problem);

} // namespace MenuBarMenu

} // namespace quillotte
