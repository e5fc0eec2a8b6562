// A stand-in for the desktop's global shortcuts portal, for the tests of
// the Wayland desktop (which runs no portal of its own): it owns
// org.freedesktop.portal.Desktop on the session bus and serves
// org.freedesktop.portal.GlobalShortcuts as a desktop does, answering every
// request with its Response signal and binding every shortcut asked for.
// The test plays the user: the Press and Release methods of
// com.zop.quillotte.TestShortcutsPortal send Activated and Deactivated for
// the shortcut "dictate" of the last session that bound it, PressShortcut
// and ReleaseShortcut for the shortcut they name.
//
// Prints "ready" on standard output once the name is owned, and a line for
// each session and binding ("bound dictate=CTRL+Alt_L": each id with the
// keys it was asked for); the Response names those keys as the bound
// trigger. Runs until it is ended.
#include <systemd/sd-bus.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr const char* portalPath = "/org/freedesktop/portal/desktop";

// What the last BindShortcuts call left behind, for the test's press and release methods to act
// on. `sessions` counts only the sessions that came without a token of their own.
struct Portal {
    std::string boundSession;
    std::vector<std::string> boundIds;
    unsigned sessions = 0;
};
// Global because the vtables are registered with a null userdata pointer, so the handlers get no
// state passed in.
Portal portal;

// Turns the caller's unique bus name into a path element as the portal interface defines it:
// ":1.42" loses its colon and becomes "1_42".
std::string senderPart(sd_bus_message* message) {
    const char* sender = sd_bus_message_get_sender(message);
    std::string part = sender && sender[0] == ':' ? sender + 1 : (sender ? sender : "unknown");
    for (char& c : part)
        if (c == '.') c = '_';
    return part;
}

// Reads a{sv} options and returns the string under `key` ("" if none).
std::string readOption(sd_bus_message* message, const char* key) {
    // An entry counts only if its variant holds a string; if a key comes twice, the last one wins.
    // The whole array is consumed on the way, so the caller can go on reading the argument after
    // it.
    std::string found;
    if (sd_bus_message_enter_container(message, 'a', "{sv}") < 0) return found;
    while (sd_bus_message_enter_container(message, 'e', "sv") > 0) {
        const char* name = nullptr;
        sd_bus_message_read(message, "s", &name);
        const char* value = nullptr;
        // Every entry's value has to be read or skipped, since sd-bus refuses to leave a container
        // that still has unread content.
        if (name && std::strcmp(name, key) == 0 && sd_bus_message_read(message, "v", "s", &value) >= 0 && value)
            found = value;
        else
            sd_bus_message_skip(message, "v");
        sd_bus_message_exit_container(message);
    }
    sd_bus_message_exit_container(message);
    return found;
}

// The steady clock's time for the signals' timestamp. The type must be 64 bits wide, because
// sd-bus takes the "t" argument from a variable argument list.
std::uint64_t milliseconds() {
    using namespace std::chrono;
    return std::uint64_t(duration_cast<std::chrono::milliseconds>(steady_clock::now().time_since_epoch()).count());
}

int createSession(sd_bus_message* message, void*, sd_bus_error*) {
    sd_bus_message_rewind(message, 1);
    const std::string token = readOption(message, "handle_token");
    // readOption() has consumed the only argument, so the message goes back to its start for the
    // second key.
    sd_bus_message_rewind(message, 1);
    std::string sessionToken = readOption(message, "session_handle_token");
    // The first session without a token gets "s1", the next one "s2"; a session with a token
    // leaves the counter alone.
    if (sessionToken.empty()) sessionToken = "s" + std::to_string(++portal.sessions);
    const std::string sender = senderPart(message);
    const std::string request = std::string(portalPath) + "/request/" + sender + "/" + token;
    // For sender ":1.42" and session token "t7" this gives
    // "/org/freedesktop/portal/desktop/session/1_42/t7".
    const std::string session = std::string(portalPath) + "/session/" + sender + "/" + sessionToken;
    sd_bus* bus = sd_bus_message_get_bus(message);
    // The reply goes out before the Response signal, so the caller has the request's path by the
    // time the signal arrives.
    int r = sd_bus_reply_method_return(message, "o", request.c_str());
    if (r < 0) return r;
    std::printf("session %s\n", session.c_str());
    std::fflush(stdout);
    // 0u is the response code for success, and the 1 after it is the number of dictionary entries
    // that follow.
    return sd_bus_emit_signal(bus, request.c_str(), "org.freedesktop.portal.Request", "Response", "ua{sv}", 0u, 1,
                              "session_handle", "s", session.c_str());
}

// Arguments are read strictly in signature order: session, shortcuts, parent window, options.
// State is replaced only after that, and the reply precedes the Response as in createSession().
int bindShortcuts(sd_bus_message* message, void*, sd_bus_error*) {
    const char* session = nullptr;
    if (int r = sd_bus_message_read(message, "o", &session); r < 0) return r;
    std::vector<std::string> ids;
    std::vector<std::string> preferred;
    if (int r = sd_bus_message_enter_container(message, 'a', "(sa{sv})"); r < 0) return r;
    while (sd_bus_message_enter_container(message, 'r', "sa{sv}") > 0) {
        const char* id = nullptr;
        sd_bus_message_read(message, "s", &id);
        if (id) {
            ids.emplace_back(id);
            // An empty string is stored when no trigger is preferred, which keeps both vectors the
            // same length and their indexes in step.
            preferred.push_back(readOption(message, "preferred_trigger"));
        } else {
            sd_bus_message_skip(message, "a{sv}");
        }
        sd_bus_message_exit_container(message);
    }
    sd_bus_message_exit_container(message);
    const char* parent = nullptr;
    // The parent window is not used, but must be read to reach the options behind it.
    sd_bus_message_read(message, "s", &parent);
    const std::string token = readOption(message, "handle_token");
    const std::string request = std::string(portalPath) + "/request/" + senderPart(message) + "/" + token;
    // A new binding replaces the last one, even from another session: after binding "a" and then
    // "b", only "b" can be pressed.
    portal.boundSession = session ? session : "";
    portal.boundIds = ids;
    sd_bus* bus = sd_bus_message_get_bus(message);
    int r = sd_bus_reply_method_return(message, "o", request.c_str());
    if (r < 0) return r;
    std::string list;
    for (std::size_t i = 0; i < ids.size(); ++i) list += " " + ids[i] + "=" + preferred[i];
    std::printf("bound%s\n", list.c_str());
    std::fflush(stdout);
    sd_bus_message* signal = nullptr;
    // Built piece by piece because the number of shortcuts is known only at run time, while a
    // single append call has a fixed argument list.
    r = sd_bus_message_new_signal(bus, &signal, request.c_str(), "org.freedesktop.portal.Request", "Response");
    if (r < 0) return r;
    sd_bus_message_append(signal, "u", 0u);
    sd_bus_message_open_container(signal, 'a', "{sv}");
    sd_bus_message_open_container(signal, 'e', "sv");
    sd_bus_message_append(signal, "s", "shortcuts");
    sd_bus_message_open_container(signal, 'v', "a(sa{sv})");
    sd_bus_message_open_container(signal, 'a', "(sa{sv})");
    for (std::size_t i = 0; i < ids.size(); ++i)
        sd_bus_message_append(signal, "(sa{sv})", ids[i].c_str(), 1, "trigger_description", "s",
                              preferred[i].empty() ? "unassigned" : preferred[i].c_str());
    // Closed from the inside out: the shortcut array, the variant, the dictionary entry and the
    // results dictionary.
    sd_bus_message_close_container(signal);
    sd_bus_message_close_container(signal);
    sd_bus_message_close_container(signal);
    sd_bus_message_close_container(signal);
    r = sd_bus_send(bus, signal, nullptr);
    // Drops this function's own reference; sd-bus holds another for as long as it has the message
    // queued.
    sd_bus_message_unref(signal);
    return r;
}

// Emits `member` for `id` only if the last binding included it; otherwise the caller gets a
// NotBound error and no signal is sent. The signal is emitted before the reply, so a returned call
// means it is already on its way.
int sendShortcut(sd_bus_message* message, const char* member, const std::string& id) {
    sd_bus* bus = sd_bus_message_get_bus(message);
    if (portal.boundSession.empty())
        return sd_bus_reply_method_errorf(message, "com.zop.quillotte.TestShortcutsPortal.NotBound",
                                          "no session has bound a shortcut");
    bool bound = false;
    for (const std::string& boundId : portal.boundIds) bound = bound || boundId == id;
    if (!bound)
        return sd_bus_reply_method_errorf(message, "com.zop.quillotte.TestShortcutsPortal.NotBound",
                                          "the last session did not bind %s", id.c_str());
    // The final 0 is the entry count of an empty options dictionary.
    int r = sd_bus_emit_signal(bus, portalPath, "org.freedesktop.portal.GlobalShortcuts", member, "osta{sv}",
                               portal.boundSession.c_str(), id.c_str(), milliseconds(), 0);
    if (r < 0) return r;
    return sd_bus_reply_method_return(message, "");
}

int sendNamedShortcut(sd_bus_message* message, const char* member) {
    const char* id = nullptr;
    if (int r = sd_bus_message_read(message, "s", &id); r < 0) return r;
    return sendShortcut(message, member, id ? id : "");
}

int press(sd_bus_message* message, void*, sd_bus_error*) { return sendShortcut(message, "Activated", "dictate"); }
int release(sd_bus_message* message, void*, sd_bus_error*) { return sendShortcut(message, "Deactivated", "dictate"); }
int pressShortcut(sd_bus_message* message, void*, sd_bus_error*) { return sendNamedShortcut(message, "Activated"); }
int releaseShortcut(sd_bus_message* message, void*, sd_bus_error*) { return sendNamedShortcut(message, "Deactivated"); }

int version(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*) {
    return sd_bus_message_append(reply, "u", 1u);
}

// The signatures decide what sd-bus accepts, so a change here needs the same change in the
// handlers' read and reply calls.
const sd_bus_vtable shortcutsVtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("version", "u", version, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_METHOD("CreateSession", "a{sv}", "o", createSession, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("BindShortcuts", "oa(sa{sv})sa{sv}", "o", bindShortcuts, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_SIGNAL("Activated", "osta{sv}", 0),
    SD_BUS_SIGNAL("Deactivated", "osta{sv}", 0),
    SD_BUS_VTABLE_END,
};

// Served on the same object path as the portal interface, under an interface name of its own, so
// the test can use one connection target for both.
const sd_bus_vtable testVtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("Press", "", "", press, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Release", "", "", release, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("PressShortcut", "s", "", pressShortcut, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("ReleaseShortcut", "s", "", releaseShortcut, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_VTABLE_END,
};

} // namespace

int main() {
    sd_bus* bus = nullptr;
    if (sd_bus_open_user(&bus) < 0) {
        std::fprintf(stderr, "shortcuts portal: no session bus\n");
        return 1;
    }
    // The interfaces are added before the name is requested, so whoever sees the name appear can
    // call them at once. With flags 0 the request fails if another connection already owns the
    // name.
    if (sd_bus_add_object_vtable(bus, nullptr, portalPath, "org.freedesktop.portal.GlobalShortcuts", shortcutsVtable,
                                 nullptr) < 0 ||
        sd_bus_add_object_vtable(bus, nullptr, portalPath, "com.zop.quillotte.TestShortcutsPortal", testVtable,
                                 nullptr) < 0 ||
        sd_bus_request_name(bus, "org.freedesktop.portal.Desktop", 0) < 0) {
        std::fprintf(stderr, "shortcuts portal: could not serve the portal's name\n");
        return 1;
    }
    std::printf("ready\n");
    // Standard output is usually fully buffered when it is a pipe, so without the flush a waiting
    // reader would not see the line.
    std::fflush(stdout);
    while (true) {
        const int r = sd_bus_process(bus, nullptr);
        if (r < 0) return 1;
        // A positive result means something was handled and more may be queued, so the loop waits,
        // without a time limit, only once nothing is left.
        if (r > 0) continue;
        if (sd_bus_wait(bus, UINT64_MAX) < 0) return 1;
    }
}
