#pragma once

#include <optional>
#include <string_view>

namespace quillotte {

// Terminal emulators, which paste with Ctrl+Shift+V (Ctrl+V is a control
// character there). Application identifiers as the workspace reports them:
// desktop-entry ids, else lower-cased window classes.
namespace TerminalApplications {

bool contains(std::optional<std::string_view> applicationIdentifier);

} // namespace TerminalApplications
} // namespace quillotte
