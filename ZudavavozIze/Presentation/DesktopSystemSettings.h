#pragma once

#include "Platform/Workspace/ProcessLauncher.h"
#include "ZudavavozIze/Presentation/SystemSettingsLink.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quillotte {

// The desktop's own settings pages: GNOME Settings or KDE System Settings,
// whichever the session runs (else whichever is on the PATH), started from
// an argument vector. A page the desktop has no settings for (Input
// Monitoring: X11 needs nothing, Wayland the desktop's global shortcut or
// the "input" group), or a desktop
// without either program, gets a short help page of ours that says what to
// do. Main executor.
class DesktopSystemSettings final : public SystemSettingsOpening {
public:
    struct Desktop {
        std::optional<std::filesystem::path> gnomeSettings;
        std::optional<std::filesystem::path> kdeSettings;
        // The session is KDE's (XDG_CURRENT_DESKTOP).
        bool prefersKde = false;
    };
    struct Command {
        std::filesystem::path program;
        std::vector<std::string> arguments;
        friend bool operator==(const Command&, const Command&) = default;
    };

    // The programs on the PATH and the session's desktop.
    static Desktop find(const char* path, const char* currentDesktop);
    // None: our help page.
    static std::optional<Command> commandFor(const Desktop& desktop, SystemSettingsLink link);
    // What our help page says for a link.
    static std::string helpText(SystemSettingsLink link);
    static std::string helpTitle(SystemSettingsLink link);
    // The window classes of the settings windows, for the guide card.
    static std::vector<std::string> ownerNames();

    DesktopSystemSettings(Desktop desktop, std::shared_ptr<platform::ProcessLauncher> launcher,
                          std::function<void(SystemSettingsLink)> showHelpPage);
    bool open(SystemSettingsLink link) override;

private:
    Desktop desktop_;
    std::shared_ptr<platform::ProcessLauncher> launcher_;
    std::function<void(SystemSettingsLink)> showHelpPage_;
};

} // namespace quillotte
