#include "Platform/Session/DesktopSession.h"

#include <cstdlib>
#include <string_view>

namespace quillotte::platform {

namespace {
bool isSet(const char* value) { return value && *value; }
} // namespace

DesktopSessionType DesktopSession::read(const Environment& environment) {
    const char* declared = environment("XDG_SESSION_TYPE");
    const std::string_view type = isSet(declared) ? declared : "";
    if (type == "wayland") return DesktopSessionType::wayland;
    const bool x11Display = isSet(environment("DISPLAY"));
    if (type == "x11") return x11Display ? DesktopSessionType::x11 : DesktopSessionType::none;
    // "tty", "unspecified" or nothing: a session started outside a display
    // manager (a compositor started from a console, a test desktop).
    if (isSet(environment("WAYLAND_DISPLAY"))) return DesktopSessionType::wayland;
    return x11Display ? DesktopSessionType::x11 : DesktopSessionType::none;
}

DesktopSessionType DesktopSession::current() {
    static const DesktopSessionType session = read([](const char* name) { return std::getenv(name); });
    return session;
}

} // namespace quillotte::platform
