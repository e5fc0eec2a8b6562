/*
 * Registers or removes the entry by the flag and logs a failed call; after a successful one it
 * asks the item again, so a change that did not take still gives false.
 */
#include "ZudavavozIze/Presentation/LaunchAtLogin.h"

#include "Platform/Log/Logger.h"

namespace quillotte::LaunchAtLogin {

bool setEnabled(platform::LoginItem& item, const std::filesystem::path& executable, bool on) {
    static const platform::Logger log{"LaunchAtLogin"};
    auto done = on ? item.registerExecutable(executable) : item.unregister();
    if (!done) {
        log.error("could not %{public}s the login item: %{public}s", on ? "register" : "unregister", done.error());
        return false;
    }
    return item.isRegistered() == on;
}

} // namespace quillotte::LaunchAtLogin
