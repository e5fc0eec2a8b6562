#pragma once

#include "Platform/Log/Logger.h"
#include "ZudavavozIze/Presentation/AppCommandTarget.h"
#include "ZudavavozIze/Presentation/AppStatusSource.h"
#include "ZudavavozIze/Presentation/MenuBarMenu.h"

#include <functional>
#include <memory>
#include <string>

namespace quillotte {

class AppSettings;

// Carries out what the tray menu's items ask for, on the application's
// command target. The windows and the desktop's settings pages are reached through
// the hooks the shell fills in; a hook left empty makes its item say so in
// the log and do nothing. Main executor only.
class MenuBarCommands {
public:
    struct Hooks {
        // Opens the set-up window; true also brings the application forward.
        std::function<void(bool activates)> openSetupWindow;
        // Opens the desktop's settings page for "inputMonitoring" or "accessibility".
        std::function<void(const std::string& page)> openSystemSettings;
        std::function<void()> showMainWindow;
        std::function<void()> showHistory;
        std::function<void()> showSettings;
        std::function<void()> showAbout;
        std::function<void()> quit;
    };

    // The settings outlive the commands.
    MenuBarCommands(const AppSettings& settings, std::shared_ptr<const AppStatusSource> status,
                    std::shared_ptr<AppCommandTarget> target, Hooks hooks)
        : settings_(settings), status_(std::move(status)), target_(std::move(target)), hooks_(std::move(hooks)) {}

    // What the menu shows now, for the given streak line.
    MenuBarMenu::Inputs inputs(std::optional<std::string> streakLine) const;
    void perform(MenuBarAction action);

private:
    void call(const std::function<void()>& hook, const char* what) const;

    const AppSettings& settings_;
    std::shared_ptr<const AppStatusSource> status_;
    std::shared_ptr<AppCommandTarget> target_;
    Hooks hooks_;
    platform::Logger log_{"Presentation"};
};

} // namespace quillotte
