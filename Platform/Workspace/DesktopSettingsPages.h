#pragma once

#include "Platform/Workspace/ProcessLauncher.h"
#include "Platform/Workspace/SettingsPages.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quillotte::platform {

// The settings pages of the desktop in use: GNOME Settings
// (gnome-control-center PANEL) or KDE System Settings (systemsettings KCM)
// when found on the PATH and it has a page for the place; otherwise a help
// page of ours, written into `helpFolder` and opened with xdg-open, that
// says what to do (joining the "input" group, switching the accessibility
// bus on). Programs are started from argument vectors, never a shell.
class DesktopSettingsPages final : public SettingsPages {
public:
    struct Command {
        std::filesystem::path program;
        std::vector<std::string> arguments;
        friend bool operator==(const Command&, const Command&) = default;
    };
    // Finds a program on the PATH; none when it is not there.
    using Finder = std::function<std::optional<std::filesystem::path>(const std::string& name)>;

    DesktopSettingsPages(std::shared_ptr<ProcessLauncher> launcher, std::filesystem::path helpFolder,
                         Finder finder = onPath);

    bool open(SettingsPage page) override;

    // What opening the page runs; a help page is written first when needed.
    std::optional<Command> commandFor(SettingsPage page);
    // The help page's text for a place the desktop's settings do not have.
    static std::string helpText(SettingsPage page);
    static std::optional<std::filesystem::path> onPath(const std::string& name);

private:
    std::optional<std::filesystem::path> writeHelpPage(SettingsPage page);

    std::shared_ptr<ProcessLauncher> launcher_;
    std::filesystem::path helpFolder_;
    Finder finder_;
};

} // namespace quillotte::platform
