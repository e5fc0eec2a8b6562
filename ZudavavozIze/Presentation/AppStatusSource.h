#pragma once

#include "DictationCore/Hotkey/HotkeyMonitorAvailability.h"
#include "DictationUI/Home/HomeStatus.h"

#include <optional>
#include <string>

namespace quillotte {

// What the tray icon, its menu and the window's status line show of the
// running application. Each read goes through observable values, so a
// trackObservation around it is told of the next change. Main thread only.
class AppStatusSource {
public:
    virtual ~AppStatusSource() = default;
    virtual std::string menuBarSymbolName() const = 0;
    virtual std::string menuBarAccessibilityTitle() const = 0;
    // What to hold, or why holding it does nothing yet.
    virtual std::string triggerHint() const = 0;
    // Absent: the trigger is fine.
    virtual std::optional<HotkeyMonitorAvailability> hotkeyProblem() const = 0;
    // The store did not open or a file of it was set aside.
    virtual std::optional<std::string> storeProblem() const = 0;
    // The settings file was unreadable and every setting is back at its default.
    virtual std::optional<std::string> settingsNotice() const = 0;
    // The clean-up model chosen did not load.
    virtual std::optional<std::string> cleanupProblem() const = 0;
    virtual bool isPaused() const = 0;
    virtual bool hasLastTranscript() const = 0;
    // The readout of the session and of what keeps dictation from working
    // (HomeStatus::make over the session, the trigger, the rights, the
    // pause and the speech model's preparation), as the home page shows it.
    virtual HomeStatus homeStatus() const = 0;
};

} // namespace quillotte
