#pragma once

#include <optional>
#include <string>

namespace quillotte {

// Secure keyboard entry: another application asking the system that no one
// else sees or posts keys while it has the focus. Linux desktops have no
// such switch, so it is never on and nobody holds it; the inserters check
// the focused field's password role themselves instead.
namespace SecureInput {

inline bool isEnabled() { return false; }

// The name of the application that holds secure keyboard entry; none.
inline std::optional<std::string> ownerName() { return std::nullopt; }

} // namespace SecureInput
} // namespace quillotte
