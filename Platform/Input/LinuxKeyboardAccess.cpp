#include "Platform/Input/LinuxKeyboardAccess.h"

#include "Platform/Input/EvdevKeyWatcher.h"
#include "Platform/Input/XInput2KeyWatcher.h"

namespace quillotte::platform {

ListenAccess LinuxKeyboardAccess::listenAccess() {
    if (XInput2KeyWatcher::isAvailable()) return {ListenAccess::Status::granted, ""};
    ListenAccess evdev = EvdevKeyWatcher::access(evdevFolder_);
    if (evdev.status == ListenAccess::Status::unavailable)
        evdev.reason = "no X display with XInput 2.2 and " + evdev.reason;
    return evdev;
}

tl::expected<std::unique_ptr<KeyWatcher>, std::string> LinuxKeyboardAccess::makeWatcher() {
    auto x = XInput2KeyWatcher::create();
    if (x) return std::unique_ptr<KeyWatcher>(std::move(*x));
    auto evdev = EvdevKeyWatcher::create(evdevFolder_);
    if (evdev) return std::unique_ptr<KeyWatcher>(std::move(*evdev));
    return tl::unexpected(x.error() + "; " + evdev.error());
}

} // namespace quillotte::platform
