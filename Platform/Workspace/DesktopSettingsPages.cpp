/*
 * Turns a settings page into a program with arguments and starts it through the launcher.
 * commandFor() tries the GNOME panel, then the KDE module, and last a help page of its own that
 * xdg-open shows. The choice rests on which programs finder_ finds, not on which desktop is
 * running, so GNOME's program wins where both are installed. The help page is written anew each
 * time it is needed, before the command that opens it is returned.
 */
#include "Platform/Workspace/DesktopSettingsPages.h"

#include <cstdlib>
#include <fstream>
#include <string_view>
#include <unistd.h>

namespace quillotte::platform {

namespace fs = std::filesystem;

namespace {

// GNOME Settings' panel for a place; empty when it has none.
std::string_view gnomePanel(SettingsPage page) {
    switch (page) {
    case SettingsPage::microphone:
        return "microphone";
    case SettingsPage::soundInput:
        return "sound";
    case SettingsPage::accessibility:
        return "universal-access";
    case SettingsPage::keyboard:
        return "keyboard";
    case SettingsPage::privacyAndSecurity:
        return "privacy";
    case SettingsPage::inputMonitoring:
        return {};
    }
    // Reached only by a value outside the cases above; it then counts as having no panel.
    return {};
}

// KDE System Settings' module for a place; empty when it has none.
std::string_view kdeModule(SettingsPage page) {
    switch (page) {
    // Both places share one module, whereas GNOME has a panel for each.
    case SettingsPage::microphone:
    case SettingsPage::soundInput:
        return "kcm_pulseaudio";
    case SettingsPage::accessibility:
        return "kcmaccess";
    case SettingsPage::keyboard:
        return "kcm_keyboard";
    case SettingsPage::privacyAndSecurity:
    case SettingsPage::inputMonitoring:
        return {};
    }
    return {};
}

// Each listed page has a file name of its own, so writing one help page leaves the others in
// place.
std::string_view fileName(SettingsPage page) {
    switch (page) {
    case SettingsPage::microphone:
        return "microphone.html";
    case SettingsPage::soundInput:
        return "sound-input.html";
    case SettingsPage::inputMonitoring:
        return "input-monitoring.html";
    case SettingsPage::accessibility:
        return "accessibility.html";
    case SettingsPage::keyboard:
        return "keyboard.html";
    case SettingsPage::privacyAndSecurity:
        return "privacy.html";
    }
    return "help.html";
}

} // namespace

DesktopSettingsPages::DesktopSettingsPages(std::shared_ptr<ProcessLauncher> launcher, fs::path helpFolder,
                                           Finder finder)
    : launcher_(std::move(launcher)), helpFolder_(std::move(helpFolder)), finder_(std::move(finder)) {}

// Returns the first match in PATH order, or none when PATH is unset.
std::optional<fs::path> DesktopSettingsPages::onPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (!path) return std::nullopt;
    std::string_view rest(path);
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        const std::string_view folder = rest.substr(0, colon);
        // Moves on before the checks below, so that skipping a folder cannot repeat it forever.
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        // Empty and relative parts would depend on the working directory, so they are passed over:
        // "/usr/bin::bin:/bin" searches /usr/bin and /bin only.
        if (folder.empty() || folder.front() != '/') continue;
        const fs::path candidate = fs::path(folder) / name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return std::nullopt;
}

// writeHelpPage() puts this text into HTML as it stands, so a '<' or '&' added here would be read
// as markup.
std::string DesktopSettingsPages::helpText(SettingsPage page) {
    switch (page) {
    case SettingsPage::microphone:
    case SettingsPage::soundInput:
        return "Quillotte records from the sound server (PulseAudio, or PipeWire's pulse service). Make sure it runs "
               "and that a microphone is connected and not muted, then choose it as the input in your desktop's "
               "sound settings (or with pavucontrol).";
    case SettingsPage::inputMonitoring:
        return "On X11 Quillotte watches the trigger key through the X server and needs nothing more. On Wayland it "
               "reads the keyboard devices in /dev/input, which needs membership of the \"input\" group: run "
               "\"sudo usermod -aG input $USER\", then log out and in again.";
    case SettingsPage::accessibility:
        return "Quillotte reads and writes the focused text field through the accessibility bus. Switch the "
               "assistive technologies on in your desktop's accessibility settings (on GNOME: \"gsettings set "
               "org.gnome.desktop.interface toolkit-accessibility true\"), then restart the applications you "
               "dictate into.";
    case SettingsPage::keyboard:
        return "The trigger key is chosen in Quillotte's own settings. Your desktop's keyboard settings decide the "
               "layout Quillotte types with.";
    case SettingsPage::privacyAndSecurity:
        return "Quillotte needs the sound server, the keyboard (through the X server, or the \"input\" group on "
               "Wayland), the accessibility bus and a way to type (XTest on X11, or a writable /dev/uinput).";
    }
    return {};
}

// Writes beside the target and renames over it, for example keyboard.html.tmp to keyboard.html, so
// a browser opening the page meets the old or the new file and not one half written.
std::optional<fs::path> DesktopSettingsPages::writeHelpPage(SettingsPage page) {
    std::error_code error;
    // The error is not looked at here: if the folder is still missing, opening the file below
    // fails and the result is none.
    fs::create_directories(helpFolder_, error);
    const fs::path file = helpFolder_ / fileName(page);
    const fs::path temporary = file.string() + ".tmp";
    {
        // The inner scope closes the stream, and so flushes it, before the rename.
        std::ofstream out(temporary, std::ios::trunc);
        if (!out) return std::nullopt;
        out << "<!doctype html>\n<html><head><meta charset=\"utf-8\"><title>Quillotte</title></head>\n<body><p>"
            << helpText(page) << "</p></body></html>\n";
        if (!out) return std::nullopt;
    }
    fs::rename(temporary, file, error);
    if (error) return std::nullopt;
    return file;
}

// With only systemsettings installed, soundInput gives that program with "kcm_pulseaudio", while
// inputMonitoring has neither panel nor module and ends at xdg-open with the path of
// input-monitoring.html. finder_ has to hold a function, since calling an empty std::function
// throws.
std::optional<DesktopSettingsPages::Command> DesktopSettingsPages::commandFor(SettingsPage page) {
    if (const std::string_view panel = gnomePanel(page); !panel.empty()) {
        if (auto program = finder_("gnome-control-center")) return Command{*program, {std::string(panel)}};
    }
    if (const std::string_view module = kdeModule(page); !module.empty()) {
        if (auto program = finder_("systemsettings")) return Command{*program, {std::string(module)}};
    }
    // Looked up before the page is written, so no file is made when nothing could open it.
    auto opener = finder_("xdg-open");
    if (!opener) return std::nullopt;
    auto help = writeHelpPage(page);
    if (!help) return std::nullopt;
    return Command{*opener, {help->string()}};
}

// The command is worked out first, so a help page may be written even when there is no launcher
// and the result is false. True means that launch() reported success, not that a window appeared.
bool DesktopSettingsPages::open(SettingsPage page) {
    auto command = commandFor(page);
    if (!command || !launcher_) return false;
    return launcher_->launch(command->program, command->arguments).has_value();
}

} // namespace quillotte::platform
