/*
 * Turns a settings link into a program and one argument, launches it, and falls back to a help
 * page. The programs are looked up once, by find(), and the result is handed to the constructor;
 * open() then works from that stored answer and does not search again. commandFor() tries the
 * session's preferred desktop first and the other one second, and each may decline because its
 * program is absent or has no page for the link. The help texts are plain lookups by link.
 */
#include "ZudavavozIze/Presentation/DesktopSystemSettings.h"

#include "Platform/Log/Logger.h"

#include <unistd.h>

#include <string_view>

namespace quillotte {

namespace {

// Walks the colon-separated folders in order and returns the first match. For ":/usr/bin:bin" the
// empty entry and "bin" are skipped, and only /usr/bin is tried. A null path, as getenv gives for
// an unset variable, finds nothing.
std::optional<std::filesystem::path> onPath(const char* path, std::string_view program) {
    if (!path) return std::nullopt;
    std::string_view rest(path);
    while (!rest.empty()) {
        const auto colon = rest.find(':');
        const std::string_view folder = rest.substr(0, colon);
        // On the last folder find() gives npos: substr above has taken all that was left, and
        // emptying rest ends the loop.
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        // Only absolute folders: an empty or relative entry would name the working folder.
        if (folder.empty() || folder.front() != '/') continue;
        const std::filesystem::path candidate = std::filesystem::path(folder) / program;
        std::error_code error;
        // Folders can carry the execute bit too, so the file type is tested first. The error_code
        // overload makes an unreadable entry count as no match instead of throwing.
        if (std::filesystem::is_regular_file(candidate, error) && ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return std::nullopt;
}

std::optional<std::string> gnomePanel(SystemSettingsLink link) {
    switch (link) {
    case SystemSettingsLink::microphone:
    case SystemSettingsLink::soundInput: return "sound";
    case SystemSettingsLink::accessibility: return "universal-access";
    case SystemSettingsLink::keyboard: return "keyboard";
    case SystemSettingsLink::privacyAndSecurity: return "privacy";
    // No panel here and no module in kdeModule(), so this link ends at the help page on either
    // desktop.
    case SystemSettingsLink::inputMonitoring: return std::nullopt;
    }
    // Reached only by a value outside the enumerators. With no default label, the compiler can
    // warn when a new link lacks a case.
    return std::nullopt;
}

std::optional<std::string> kdeModule(SystemSettingsLink link) {
    switch (link) {
    case SystemSettingsLink::microphone:
    case SystemSettingsLink::soundInput: return "kcm_pulseaudio";
    case SystemSettingsLink::accessibility: return "kcm_access";
    case SystemSettingsLink::keyboard: return "kcm_keyboard";
    // Covers inputMonitoring and privacyAndSecurity. A link added later also lands here without a
    // compiler warning.
    default: return std::nullopt;
    }
}

} // namespace

DesktopSystemSettings::Desktop DesktopSystemSettings::find(const char* path, const char* currentDesktop) {
    Desktop desktop;
    desktop.gnomeSettings = onPath(path, "gnome-control-center");
    desktop.kdeSettings = onPath(path, "systemsettings");
    // A substring search, because XDG_CURRENT_DESKTOP may list several names separated by colons;
    // "ubuntu:GNOME" gives false, and so does null.
    desktop.prefersKde = currentDesktop && std::string_view(currentDesktop).find("KDE") != std::string_view::npos;
    return desktop;
}

std::optional<DesktopSystemSettings::Command> DesktopSystemSettings::commandFor(const Desktop& desktop,
                                                                               SystemSettingsLink link) {
    auto gnome = [&]() -> std::optional<Command> {
        if (!desktop.gnomeSettings) return std::nullopt;
        const auto panel = gnomePanel(link);
        if (!panel) return std::nullopt;
        return Command{*desktop.gnomeSettings, {*panel}};
    };
    auto kde = [&]() -> std::optional<Command> {
        if (!desktop.kdeSettings) return std::nullopt;
        const auto module = kdeModule(link);
        if (!module) return std::nullopt;
        return Command{*desktop.kdeSettings, {*module}};
    };
    // The preference sets the order and rules nothing out. In a KDE session with both programs
    // installed, privacyAndSecurity has no KDE module and so opens GNOME's "privacy" panel.
    // Calling a lambda twice is harmless, as it only builds a value.
    if (desktop.prefersKde) return kde() ? kde() : gnome();
    return gnome() ? gnome() : kde();
}

std::string DesktopSystemSettings::helpTitle(SystemSettingsLink link) {
    switch (link) {
    case SystemSettingsLink::microphone:
    case SystemSettingsLink::soundInput: return "Turn on the microphone";
    case SystemSettingsLink::inputMonitoring: return "Let Quillotte see the trigger key";
    case SystemSettingsLink::accessibility: return "Turn on Accessibility";
    case SystemSettingsLink::keyboard: return "Keyboard";
    case SystemSettingsLink::privacyAndSecurity: return "Privacy";
    }
    return {};
}

// Switches over the same links as helpTitle(): a new link needs a case in both, or its help page
// comes out empty.
std::string DesktopSystemSettings::helpText(SystemSettingsLink link) {
    switch (link) {
    case SystemSettingsLink::microphone:
    case SystemSettingsLink::soundInput:
        return "Quillotte records from the sound server's default input. Make sure PulseAudio or PipeWire is "
               "running, connect a microphone, and choose it as the input in your desktop's sound settings "
               "(or run: pactl set-default-source NAME).";
    case SystemSettingsLink::inputMonitoring:
        return "On X11 Quillotte sees the trigger key through the X server and needs nothing more. On Wayland the "
               "trigger is your desktop's global shortcut \"Hold to dictate\": choose its keys when the desktop "
               "asks, or later in its keyboard shortcuts settings. Where the desktop offers no global shortcuts, "
               "Quillotte reads the keyboard devices: add yourself to the input group (sudo usermod -aG input "
               "$USER), then log out and in again.";
    case SystemSettingsLink::accessibility:
        return "Quillotte types into other apps through the desktop's accessibility bus. Switch on the assistive "
               "technologies in your desktop's accessibility settings (on GNOME: gsettings set "
               "org.gnome.desktop.interface toolkit-accessibility true), and make sure at-spi2-core is installed.";
    case SystemSettingsLink::keyboard:
        return "Choose the trigger key in Quillotte's settings. The desktop's keyboard settings decide what the "
               "other keys do.";
    case SystemSettingsLink::privacyAndSecurity:
        return "Quillotte needs the microphone, the keyboard and the accessibility bus. Everything it hears stays "
               "on this computer.";
    }
    return {};
}

// The first two are the program names find() looks for.
std::vector<std::string> DesktopSystemSettings::ownerNames() {
    return {"gnome-control-center", "systemsettings", "Quillotte settings help"};
}

DesktopSystemSettings::DesktopSystemSettings(Desktop desktop, std::shared_ptr<platform::ProcessLauncher> launcher,
                                             std::function<void(SystemSettingsLink)> showHelpPage)
    : desktop_(std::move(desktop)), launcher_(std::move(launcher)), showHelpPage_(std::move(showHelpPage)) {}

// True means that a program was launched or the help page was asked for. A failed launch is logged
// and goes on to the help page, as does a null launcher; false is left for when there is no help
// callback either.
bool DesktopSystemSettings::open(SystemSettingsLink link) {
    static const platform::Logger log("Presentation");
    if (const auto command = commandFor(desktop_, link); command && launcher_) {
        if (launcher_->launch(command->program, command->arguments)) return true;
        log.error("could not open the desktop's settings for %{public}s", caseName(link));
    }
    if (!showHelpPage_) return false;
    showHelpPage_(link);
    return true;
}

} // namespace quillotte
