/*
 * Sits between the tray menu and the application: one method gathers what the menu shows, the
 * other carries out the item chosen. Permission, paste, pause and restart items go to the command
 * target, while windows and quitting go to the shell's hooks. The status and the target are used
 * without a null check, so both must be given.
 */
#include "ZudavavozIze/Presentation/MenuBarCommands.h"

#include "DictationCore/Hotkey/TriggerKeyName.h"
#include "ZudavavozIze/Settings/AppSettings.h"

namespace quillotte {

// Each status is read afresh at the call and nothing is cached, so the result is a snapshot to be
// taken again after a change.
MenuBarMenu::Inputs MenuBarCommands::inputs(std::optional<std::string> streakLine) const {
    MenuBarMenu::Inputs in;
    in.triggerName = TriggerKeyName::of(settings_.triggerDescriptor());
    in.hotkeyProblem = status_->hotkeyProblem();
    in.streakLine = std::move(streakLine);
    in.storeProblem = status_->storeProblem();
    in.settingsNotice = status_->settingsNotice();
    in.hasLastTranscript = status_->hasLastTranscript();
    in.isPaused = status_->isPaused();
    return in;
}

void MenuBarCommands::call(const std::function<void()>& hook, const char* what) const {
    if (hook) {
        hook();
        return;
    }
    log_.notice("%{public}s is not available in this build", what);
}

void MenuBarCommands::perform(MenuBarAction action) {
    auto openSettingsPage = [this](const std::string& page) {
        if (hooks_.openSystemSettings)
            hooks_.openSystemSettings(page);
        else
            log_.notice("no settings page to open for %{public}s", page.c_str());
    };
    switch (action) {
    case MenuBarAction::checkPermissions:
    case MenuBarAction::showTriggerProblem: {
        // Only the permissions item brings the application forward; the trigger problem opens the
        // same window with false.
        const bool activates = action == MenuBarAction::checkPermissions;
        if (hooks_.openSetupWindow)
            hooks_.openSetupWindow(activates);
        else if (!target_->openSetupWindow())
            call({}, "the set-up window");
        return;
    }
    case MenuBarAction::turnOnInputMonitoring:
        // A false answer means the grant cannot be asked for from here, so the desktop's page is
        // opened instead. The page name must be one the hook knows.
        if (!target_->requestInputMonitoring()) openSettingsPage("inputMonitoring");
        return;
    case MenuBarAction::turnOnAccessibility:
        if (!target_->requestAccessibility()) openSettingsPage("accessibility");
        return;
    case MenuBarAction::restartToFinishSetup:
        target_->restartToFinishSetup();
        return;
    case MenuBarAction::pasteLastTranscript:
        target_->pasteLastTranscript();
        return;
    case MenuBarAction::togglePause:
        target_->togglePause();
        return;
    case MenuBarAction::showMainWindow:
        call(hooks_.showMainWindow, "the main window");
        return;
    case MenuBarAction::showHistory:
        call(hooks_.showHistory, "the history");
        return;
    case MenuBarAction::showSettings:
        call(hooks_.showSettings, "the settings window");
        return;
    case MenuBarAction::showAbout:
        call(hooks_.showAbout, "the about window");
        return;
    case MenuBarAction::quit:
        call(hooks_.quit, "quitting");
        return;
    }
}

} // namespace quillotte
