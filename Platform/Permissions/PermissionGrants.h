#pragma once

#include "Platform/Permissions/SessionAbilities.h"

#include <cstdint>
#include <optional>

namespace quillotte::platform {

// The desktop's answer to whether this process may record the microphone.
enum class MicrophoneAuthorization { authorized, denied, restricted, notDetermined };

// The rights a dictation into another application needs, as the desktop
// grants them: the microphone, watching the keyboard ("listen events"),
// the accessibility bus ("trust") and posting key events. Nothing here
// shows a system dialog; a request looks again and answers. Main thread.
class PermissionGrants {
public:
    virtual ~PermissionGrants() = default;

    virtual MicrophoneAuthorization microphoneAuthorization() = 0;
    // Looks for the microphone again; true when it is authorised now.
    virtual bool requestMicrophone() = 0;
    virtual bool preflightListenEventAccess() = 0;
    virtual bool requestListenEventAccess() = 0;
    // With `prompt`, tells the user how to switch the accessibility bus on.
    virtual bool isProcessTrusted(bool prompt) = 0;
    virtual bool preflightPostEventAccess() = 0;
    virtual bool requestPostEventAccess() = 0;
    // Posting is granted to the user (a group membership) but the running
    // session does not hold the grant yet: it takes a new login.
    virtual bool postEventAccessNeedsNewLogin() = 0;
    // What the desktop's fn/Globe key is set to do, as the integer the
    // preference stores; none where the desktop has no such setting.
    virtual std::optional<std::int64_t> globeKeyUsage() = 0;
    // What the session offers a dictation; none where that is not known.
    // Asks as the reads above do (the bus, the compositor's globals).
    virtual std::optional<SessionAbilities> sessionAbilities() { return std::nullopt; }
};

} // namespace quillotte::platform
