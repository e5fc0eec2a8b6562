/*
 * Looks an application identifier up in a fixed table to learn which key chord pastes there. The
 * same empty result stands for an unknown application and for a missing identifier, so callers
 * cannot tell the two apart.
 */
#include "ZudavavozIze/Insertion/TerminalApplications.h"

#include <map>
#include <string>

namespace quillotte::TerminalApplications {

std::optional<PasteChord> pasteChord(std::optional<std::string_view> applicationIdentifier) {
    using P = PasteChord;
    // Built once, on the first call, and only read afterwards. The std::less<> comparator lets
    // find take a string_view without building a string. Matching is exact and case-sensitive,
    // which is why "Alacritty" and "alacritty" both have an entry; an application known by several
    // identifiers needs one for each.
    static const std::map<std::string, PasteChord, std::less<>> chords{
        {"org.gnome.Terminal", P::controlShiftV},
        {"gnome-terminal-server", P::controlShiftV},
        {"org.gnome.Console", P::controlShiftV},
        {"kgx", P::controlShiftV},
        {"org.kde.konsole", P::controlShiftV},
        {"konsole", P::controlShiftV},
        {"Alacritty", P::controlShiftV},
        {"alacritty", P::controlShiftV},
        {"kitty", P::controlShiftV},
        {"org.wezfurlong.wezterm", P::controlShiftV},
        {"wezterm", P::controlShiftV},
        {"xfce4-terminal", P::controlShiftV},
        {"terminator", P::controlShiftV},
        {"com.gexperts.Tilix", P::controlShiftV},
        {"tilix", P::controlShiftV},
        {"foot", P::controlShiftV},
        {"org.codeberg.dnkl.foot", P::controlShiftV},
        {"st", P::controlShiftV},
        {"st-256color", P::controlShiftV},
        {"lxterminal", P::controlShiftV},
        {"mate-terminal", P::controlShiftV},
        {"qterminal", P::controlShiftV},
        {"io.elementary.terminal", P::controlShiftV},
        {"dev.warp.Warp", P::controlShiftV},
        {"warp", P::controlShiftV},
        {"com.raggesilver.BlackBox", P::controlShiftV},
        // Their default keys paste the highlighted text, not the clipboard;
        // they have no Ctrl+Shift+V of their own.
        {"xterm", P::shiftInsertPrimary},
        {"uxterm", P::shiftInsertPrimary},
        {"urxvt", P::shiftInsertPrimary},
        {"rxvt", P::shiftInsertPrimary},
        {"Eterm", P::shiftInsertPrimary},
    };
    // Must come before the lookup, which dereferences the optional.
    if (!applicationIdentifier) return std::nullopt;
    const auto found = chords.find(*applicationIdentifier);
    if (found == chords.end()) return std::nullopt;
    return found->second;
}

} // namespace quillotte::TerminalApplications
