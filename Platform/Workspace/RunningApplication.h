#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace quillotte::platform {

// An application as the workspace sees it.
struct RunningApplication {
    // The desktop-entry id ("org.keepassxc.KeePassXC") where one is known,
    // else the lower-cased window class; none when the window has no class.
    std::optional<std::string> applicationIdentifier;
    std::optional<std::int32_t> processIdentifier;
    // The desktop entry's name, else the window class as written.
    std::optional<std::string> localizedName;

    friend bool operator==(const RunningApplication&, const RunningApplication&) = default;
};

} // namespace quillotte::platform
