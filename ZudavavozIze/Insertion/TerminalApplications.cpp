#include "ZudavavozIze/Insertion/TerminalApplications.h"

#include <set>
#include <string>

namespace quillotte::TerminalApplications {

bool contains(std::optional<std::string_view> applicationIdentifier) {
    static const std::set<std::string, std::less<>> identifiers{
        "org.gnome.Terminal", "gnome-terminal-server", "org.gnome.Console", "kgx", "org.kde.konsole", "konsole",
        "xterm", "uxterm", "urxvt", "rxvt", "Alacritty", "alacritty", "kitty", "org.wezfurlong.wezterm",
        "wezterm", "xfce4-terminal", "terminator", "com.gexperts.Tilix", "tilix", "foot", "st", "st-256color",
        "lxterminal", "mate-terminal", "qterminal", "io.elementary.terminal", "dev.warp.Warp", "warp",
        "com.raggesilver.BlackBox", "org.codeberg.dnkl.foot", "Eterm"};
    return applicationIdentifier && identifiers.contains(*applicationIdentifier);
}

} // namespace quillotte::TerminalApplications
