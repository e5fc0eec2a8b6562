#pragma once

#include "DictationCore/Support/Enumeration.h"

#include <array>
#include <functional>

namespace quillotte::platform {

// The kind of graphical session the process runs in, which picks the
// desktop backends: X11 (XInput2, XTest, the X11 window properties) or
// Wayland (the portal, the compositor's protocols, evdev). A Wayland session
// stays Wayland when DISPLAY is set too: that is XWayland, whose X server
// sees only the keys and windows of other X11 clients.
enum class DesktopSessionType { x11, wayland, none };

struct DesktopSession {
    // Looks up an environment variable; null or empty when it is not set.
    using Environment = std::function<const char*(const char* name)>;

    // The session the variables describe: XDG_SESSION_TYPE when it names
    // x11 or wayland; else wayland when WAYLAND_DISPLAY is set, x11 when
    // DISPLAY is, and none without either.
    static DesktopSessionType read(const Environment& environment);
    // The process's session, read from its environment at the first call
    // and kept, so every backend chosen later agrees with the first.
    static DesktopSessionType current();
};

} // namespace quillotte::platform

template <>
struct quillotte::EnumTable<quillotte::platform::DesktopSessionType> {
    using T = quillotte::platform::DesktopSessionType;
    static constexpr std::array entries{EnumEntry{T::x11, "x11"}, EnumEntry{T::wayland, "wayland"},
                                        EnumEntry{T::none, "none"}};
};
