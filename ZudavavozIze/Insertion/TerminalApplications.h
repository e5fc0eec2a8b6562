#pragma once

#include <optional>
#include <string_view>

namespace quillotte {

// Terminal emulators, which do not paste with Ctrl+V: it is a control
// character there (readline's quoted insert). Application identifiers as the
// workspace reports them: desktop-entry ids, else lower-cased window classes.
namespace TerminalApplications {

// How a terminal pastes.
enum class PasteChord {
    controlShiftV,      // the clipboard, with Ctrl+Shift+V
    shiftInsertPrimary, // the PRIMARY selection, with Shift+Insert (XTerm, rxvt)
};

// None for an application that is no known terminal.
std::optional<PasteChord> pasteChord(std::optional<std::string_view> applicationIdentifier);

inline bool contains(std::optional<std::string_view> applicationIdentifier) {
    return pasteChord(applicationIdentifier).has_value();
}

} // namespace TerminalApplications
} // namespace quillotte
