/*
 * Answers each permission question by combining the parts the object was given with the state of
 * the system: the sound server, the groups of the process and the uinput path. Answers are worked
 * out anew on each call and not stored here, so a right that changes shows at the next question. A
 * missing keyboard, text field or key part counts as a right not held.
 */
#include "Platform/Permissions/SessionPermissionGrants.h"

#include "Platform/Audio/PulseAudioCaptureConnection.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace quillotte::platform {

namespace {
// PulseAudio's "access denied".
constexpr long pulseAccessDenied = 1;
} // namespace

// Tells a refusal from not knowing: only the access-denied code gives denied, while any other
// connection failure, or a source list that could not be had, gives notDetermined.
MicrophoneAuthorization SessionPermissionGrants::askPulseAudio() {
    auto connection = PulseAudioCaptureConnection::create("Quillotte grants");
    if (!connection) {
        return connection.error().code == pulseAccessDenied ? MicrophoneAuthorization::denied
                                                            : MicrophoneAuthorization::notDetermined;
    }
    std::optional<std::vector<PulseAudioCaptureConnection::SourceInfo>> sources;
    {
        // The lock covers just the listing; the block ends it before the result is judged.
        PulseAudioCaptureConnection::Lock lock(**connection);
        sources = (*connection)->sourcesLocked();
    }
    if (!sources) return MicrophoneAuthorization::notDetermined;
    // A monitor source records what an output plays, so a list holding nothing else, or an empty
    // one, gives restricted.
    const bool any = std::any_of(sources->begin(), sources->end(), [](const auto& s) { return !s.isMonitor; });
    return any ? MicrophoneAuthorization::authorized : MicrophoneAuthorization::restricted;
}

// A supplied microphone function decides alone. Without one, the answer is authorized unless the
// refusal check says otherwise.
MicrophoneAuthorization SessionPermissionGrants::microphoneAuthorization() {
    if (parts_.microphone) return parts_.microphone();
    if (parts_.microphoneRefused && parts_.microphoneRefused()) return MicrophoneAuthorization::denied;
    return MicrophoneAuthorization::authorized;
}

bool SessionPermissionGrants::requestMicrophone() {
    return microphoneAuthorization() == MicrophoneAuthorization::authorized;
}

bool SessionPermissionGrants::preflightListenEventAccess() {
    return parts_.keyboard && parts_.keyboard->listenAccess().isGranted();
}

bool SessionPermissionGrants::isProcessTrusted(bool prompt) {
    const bool trusted = parts_.textFields && parts_.textFields->isTrusted();
    if (prompt && !trusted)
        log_.notice("accessibility is off: switch on the assistive technologies in the desktop's accessibility "
                    "settings (on GNOME: gsettings set org.gnome.desktop.interface toolkit-accessibility true)");
    return trusted;
}

bool SessionPermissionGrants::preflightPostEventAccess() {
    if (parts_.keys && parts_.keys->canPost()) return true;
    // Write access to the device path is enough even when the key part cannot post. An empty path
    // means there is no device to try.
    return !parts_.uinput.empty() && ::access(parts_.uinput.c_str(), W_OK) == 0;
}

// Compares two views of membership: held is what the process carries since login, gr_mem what the
// group database says now. For gid 104, a user listed there with held {1000} gives true; with held
// {1000, 104} it gives false.
bool SessionPermissionGrants::groupGrantedButNotHeld(unsigned gid, const std::string& user,
                                                     const std::vector<unsigned>& held) {
    if (std::find(held.begin(), held.end(), gid) != held.end()) return false;
    const group* entry = ::getgrgid(gid_t(gid));
    if (!entry || !entry->gr_mem) return false;
    for (char** member = entry->gr_mem; *member; ++member)
        if (user == *member) return true;
    return false;
}

bool SessionPermissionGrants::postEventAccessNeedsNewLogin() {
    if (preflightPostEventAccess()) return false;
    struct stat info {};
    if (parts_.uinput.empty() || ::stat(parts_.uinput.c_str(), &info) != 0) return false;
    // Only the group's write bit could let this user in.
    if (!(info.st_mode & S_IWGRP)) return false;
    const passwd* me = ::getpwuid(::getuid());
    if (!me || !me->pw_name) return false;
    // A size of 0 only asks for the number of groups; the second call fills the list.
    const int count = ::getgroups(0, nullptr);
    std::vector<gid_t> groups(std::size_t(std::max(count, 0)));
    if (count > 0 && ::getgroups(count, groups.data()) < 0) return false;
    std::vector<unsigned> held(groups.begin(), groups.end());
    // getgroups may leave out the process's main group, so it is added by hand.
    held.push_back(unsigned(::getgid()));
    return groupGrantedButNotHeld(unsigned(info.st_gid), me->pw_name, held);
}

std::optional<SessionAbilities> SessionPermissionGrants::sessionAbilities() {
    SessionAbilities abilities;
    abilities.session = parts_.session;
    if (parts_.keyboard) abilities.trigger = parts_.keyboard->triggerRoute();
    abilities.accessibility = parts_.textFields && parts_.textFields->isTrusted();
    abilities.typing = parts_.keys && parts_.keys->canPost();
    // Pasting needs a key press sent to the other application, so it also depends on typing;
    // writing the clipboard does not.
    abilities.paste = parts_.pastes && abilities.typing;
    abilities.clipboardControl = parts_.pastes;
    return abilities;
}

} // namespace quillotte::platform
