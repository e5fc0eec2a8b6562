#pragma once

#include "Platform/Accessibility/TextFieldAccess.h"
#include "Platform/Input/KeyPoster.h"
#include "Platform/Input/KeyboardAccess.h"
#include "Platform/Log/Logger.h"
#include "Platform/Permissions/PermissionGrants.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quillotte::platform {

// The rights as this desktop session has them. Microphone: the sound
// server answers and has a source that is not a monitor (refused by the
// server: denied; no source: restricted; no server: not determined yet).
// Keyboard: XInput2 raw events on X11, readable /dev/input/event* on
// Wayland (the keyboard access decides). Trust: the accessibility bus is
// switched on. Posting: XTest on X11, or a writable /dev/uinput. A group
// that owns /dev/uinput and lists the user in the group database while the
// running process does not hold it means a new login is needed. There is
// no fn/Globe key setting on these desktops.
class SessionPermissionGrants final : public PermissionGrants {
public:
    struct Parts {
        std::shared_ptr<KeyboardAccess> keyboard;
        std::shared_ptr<TextFieldAccess> textFields;
        std::shared_ptr<KeyPoster> keys;
        // Asks the sound server; none: authorised unless `microphoneRefused`.
        std::function<MicrophoneAuthorization()> microphone;
        std::function<bool()> microphoneRefused;
        std::filesystem::path uinput = "/dev/uinput";
        // The session, and whether a paste into another application can be
        // prepared there (the X11 clipboard, the compositor's clipboard
        // control).
        DesktopSessionType session = DesktopSessionType::x11;
        bool pastes = false;
    };

    explicit SessionPermissionGrants(Parts parts) : parts_(std::move(parts)) {}

    // The sound server's answer, through a short-lived client connection.
    static MicrophoneAuthorization askPulseAudio();
    // Whether `user`, as the group database lists it, is in group `gid`
    // while this process's groups lack it.
    static bool groupGrantedButNotHeld(unsigned gid, const std::string& user, const std::vector<unsigned>& held);

    MicrophoneAuthorization microphoneAuthorization() override;
    bool requestMicrophone() override;
    bool preflightListenEventAccess() override;
    bool requestListenEventAccess() override { return preflightListenEventAccess(); }
    bool isProcessTrusted(bool prompt) override;
    bool preflightPostEventAccess() override;
    bool requestPostEventAccess() override { return preflightPostEventAccess(); }
    bool postEventAccessNeedsNewLogin() override;
    // No Linux desktop has a Globe key setting to read: its action reads as unknown.
    std::optional<std::int64_t> globeKeyUsage() override { return std::nullopt; }
    std::optional<SessionAbilities> sessionAbilities() override;

private:
    Parts parts_;
    Logger log_{"Permissions"};
};

} // namespace quillotte::platform
