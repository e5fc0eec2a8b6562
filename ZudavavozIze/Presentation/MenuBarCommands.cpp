#include "ZudavavozIze/Presentation/MenuBarCommands.h"

#include "DictationCore/Hotkey/TriggerKeyName.h"
#include "ZudavavozIze/App/AppEnvironment.h"
#include "ZudavavozIze/Settings/AppSettings.h"

namespace quillotte {

MenuBarMenu::Inputs MenuBarCommands::inputs(std::optional<std::string> streakLine) const {
    MenuBarMenu::Inputs in;
    in.triggerName = TriggerKeyName::of(environment_->settings().triggerDescriptor());
    in.hotkeyProblem = environment_->hotkeyProblem.get();
    in.streakLine = std::move(streakLine);
    in.storeProblem = environment_->storeProblem.get();
    in.settingsNotice = environment_->settingsNotice.get();
    if (const auto& coordinator = environment_->coordinator()) {
        in.hasLastTranscript = !coordinator->lastInsertedText().empty();
        in.isPaused = coordinator->isPaused();
    }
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
    AppEnvironment& environment = *environment_;
    auto openSettingsPage = [this](const std::string& page) {
        if (hooks_.openSystemSettings)
            hooks_.openSystemSettings(page);
        else
            log_.notice("no settings page to open for %{public}s", page.c_str());
    };
    switch (action) {
    case MenuBarAction::checkPermissions:
    case MenuBarAction::showTriggerProblem: {
        const bool activates = action == MenuBarAction::checkPermissions;
        if (hooks_.openSetupWindow)
            hooks_.openSetupWindow(activates);
        else
            call(environment.setupWindowOpener, "the set-up window");
        return;
    }
    case MenuBarAction::turnOnInputMonitoring:
        if (!environment.permissions().requestInputMonitoring()) openSettingsPage("inputMonitoring");
        return;
    case MenuBarAction::turnOnAccessibility:
        if (!environment.permissions().requestAccessibility()) openSettingsPage("accessibility");
        return;
    case MenuBarAction::restartToFinishSetup:
        environment.settings().pendingSetupStepAfterRestart = 0;
        environment.relauncher().relaunch();
        return;
    case MenuBarAction::pasteLastTranscript:
        if (const auto& coordinator = environment.coordinator();
            coordinator && !coordinator->lastInsertedText().empty())
            coordinator->pasteLastDictation();
        return;
    case MenuBarAction::togglePause:
        if (const auto& coordinator = environment.coordinator()) coordinator->setPaused(!coordinator->isPaused());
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
