/*
 * Keeps a session with the desktop's global shortcuts portal over sd-bus and passes its shortcut
 * signals on as key events. open() subscribes and sends the first request, then a thread in run()
 * drives the bus: the answer to CreateSession leads to BindShortcuts, and later Activated and
 * Deactivated signals go through holds_ to the inboxes with that shortcut's id. Other threads
 * leave their requests under mutex_ and write to stopFd_ to wake that thread. The bus, its slots,
 * the stage and the session handle have no lock: after open() they belong to the thread until the
 * destructor has joined it.
 */
#include "Platform/Input/PortalShortcutSession.h"

#include "Platform/Log/Logger.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <systemd/sd-bus.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>

namespace quillotte::platform {

namespace {

constexpr const char* portalName = "org.freedesktop.portal.Desktop";
constexpr const char* portalPath = "/org/freedesktop/portal/desktop";
constexpr const char* shortcutsInterface = "org.freedesktop.portal.GlobalShortcuts";
constexpr const char* requestInterface = "org.freedesktop.portal.Request";
// Bounds the check in isOffered(), and stays below the three seconds reconnect() waits, so that a
// silent portal can still be reported to that caller.
constexpr std::uint64_t offerCheckTimeoutMicroseconds = 2'000'000;
// The longest sleep of run(). Requests from other threads do not wait for it, as they wake the
// poll through stopFd_.
constexpr int idlePollMilliseconds = 1000;

const Logger& log() {
    static const Logger logger("Trigger");
    return logger;
}

MonotonicTime now() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Nanoseconds on the monotonic clock: 2 s and 5 ns give 2,000,000,005. Changes to the wall
    // clock do not move it.
    return MonotonicTime{std::int64_t(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec};
}

// The portal names its request and session objects after the caller's
// unique name, without the colon and with dots as underscores.
std::string senderPart(sd_bus* bus) {
    const char* unique = nullptr;
    if (sd_bus_get_unique_name(bus, &unique) < 0 || !unique) return {};
    // For example ":1.42" becomes "1_42". An empty result means the bus gave no name.
    std::string part = unique[0] == ':' ? unique + 1 : unique;
    for (char& c : part)
        if (c == '.') c = '_';
    return part;
}

// Reads a{sv} results and returns the string or object path under `key`.
std::string readResult(sd_bus_message* message, const char* key) {
    // Reads from the message's current position and walks the whole array even after a match, so
    // the caller can go on with what follows it. Empty when the key is absent or its value is
    // neither a string nor an object path.
    std::string found;
    if (sd_bus_message_enter_container(message, 'a', "{sv}") < 0) return found;
    while (sd_bus_message_enter_container(message, 'e', "sv") > 0) {
        const char* name = nullptr;
        if (sd_bus_message_read(message, "s", &name) < 0) break;
        char type = 0;
        const char* contents = nullptr;
        // Peeks at the variant's type before entering it, so that a value of another type goes to
        // the skip below instead of failing halfway through.
        if (name && std::strcmp(name, key) == 0 && sd_bus_message_peek_type(message, &type, &contents) >= 0 &&
            contents && (std::strcmp(contents, "s") == 0 || std::strcmp(contents, "o") == 0)) {
            const char* value = nullptr;
            if (sd_bus_message_enter_container(message, 'v', contents) >= 0 &&
                sd_bus_message_read_basic(message, contents[0], &value) >= 0 && value)
                found = value;
            sd_bus_message_exit_container(message);
        } else {
            // The value has to be consumed even when unwanted: sd-bus does not leave a container
            // that still has unread elements, and the loop would lose its place.
            sd_bus_message_skip(message, "v");
        }
        sd_bus_message_exit_container(message);
    }
    sd_bus_message_exit_container(message);
    return found;
}

// Each bound shortcut's id and trigger_description in a BindShortcuts
// response's "shortcuts" (a(sa{sv})); the description is empty where the
// desktop gives none.
std::vector<std::pair<std::string, std::string>> readBoundTriggers(sd_bus_message* message) {
    std::vector<std::pair<std::string, std::string>> found;
    if (sd_bus_message_enter_container(message, 'a', "{sv}") < 0) return found;
    while (sd_bus_message_enter_container(message, 'e', "sv") > 0) {
        const char* name = nullptr;
        if (sd_bus_message_read(message, "s", &name) < 0) break;
        if (name && std::strcmp(name, "shortcuts") == 0 &&
            sd_bus_message_enter_container(message, 'v', "a(sa{sv})") > 0) {
            if (sd_bus_message_enter_container(message, 'a', "(sa{sv})") > 0) {
                while (sd_bus_message_enter_container(message, 'r', "sa{sv}") > 0) {
                    const char* id = nullptr;
                    sd_bus_message_read(message, "s", &id);
                    // The same reader serves the inner a{sv}, and leaves the cursor at the end of
                    // this shortcut's struct.
                    std::string description = readResult(message, "trigger_description");
                    if (id) found.emplace_back(id, std::move(description));
                    sd_bus_message_exit_container(message);
                }
                sd_bus_message_exit_container(message);
            }
            sd_bus_message_exit_container(message);
        } else {
            sd_bus_message_skip(message, "v");
        }
        sd_bus_message_exit_container(message);
    }
    sd_bus_message_exit_container(message);
    return found;
}

// The process id keeps tokens of two processes apart and the counter those of one process, for
// example "quillotte900_1" and then "quillotte900_2". Underscores are used because the token
// becomes part of an object path. The counter is atomic, since requests can start on the thread
// that calls open() as well as on a session's own.
std::string nextToken() {
    static std::atomic<unsigned> counter{0};
    return "quillotte" + std::to_string(::getpid()) + "_" + std::to_string(++counter);
}

} // namespace

// Plain functions for sd-bus, which hands back the session as `user`. They run inside
// sd_bus_process, on the session's thread, and the pointer stays valid because disconnect() drops
// their slots before the session is destroyed. Returning 0 tells sd-bus to carry on normally.
struct PortalShortcutSession::Callbacks {
    static int response(sd_bus_message* message, void* user, sd_bus_error*) {
        static_cast<PortalShortcutSession*>(user)->onResponse(message);
        return 0;
    }
    static int activated(sd_bus_message* message, void* user, sd_bus_error*) {
        static_cast<PortalShortcutSession*>(user)->onShortcut(message, true);
        return 0;
    }
    static int deactivated(sd_bus_message* message, void* user, sd_bus_error*) {
        static_cast<PortalShortcutSession*>(user)->onShortcut(message, false);
        return 0;
    }
    static int ownerChanged(sd_bus_message* message, void* user, sd_bus_error*) {
        const char* name = nullptr;
        const char* before = nullptr;
        const char* after = nullptr;
        if (sd_bus_message_read(message, "sss", &name, &before, &after) < 0 || !name) return 0;
        // An empty new owner means the portal left the bus. A new owner is ignored here: binding
        // again is left to reconnect().
        if (std::strcmp(name, portalName) != 0 || (after && *after)) return 0;
        auto* self = static_cast<PortalShortcutSession*>(user);
        self->onPortalGone();
        return 0;
    }
    // A method call's reply: only its failure matters (the answer itself
    // comes as a Response signal).
    static int reply(sd_bus_message* message, void* user, sd_bus_error*) {
        if (const sd_bus_error* error = sd_bus_message_get_error(message)) {
            auto* self = static_cast<PortalShortcutSession*>(user);
            log().error("the global shortcuts portal refused the trigger: %{public}s",
                        std::string(error->message ? error->message : error->name ? error->name : "no reason"));
            // Leaves connected_ as it is: that flag tells whether the bus and the portal are
            // there, not whether a shortcut was granted.
            self->stage_ = Stage::refused;
        }
        return 0;
    }
};

// Asks for the interface's version property on a bus connection of its own, so it needs no session
// and touches none. The value is not read: an answer without an error is enough to show that the
// portal has the interface.
bool PortalShortcutSession::isOffered() {
    sd_bus* bus = nullptr;
    if (sd_bus_open_user(&bus) < 0) return false;
    sd_bus_message* call = nullptr;
    sd_bus_message* reply = nullptr;
    sd_bus_error error = SD_BUS_ERROR_NULL;
    bool offered = false;
    if (sd_bus_message_new_method_call(bus, &call, portalName, portalPath, "org.freedesktop.DBus.Properties", "Get") >=
            0 &&
        sd_bus_message_append(call, "ss", shortcutsInterface, "version") >= 0 &&
        sd_bus_call(bus, call, offerCheckTimeoutMicroseconds, &error, &reply) >= 0) {
        offered = true;
    }
    // These calls accept null and an unset error, so one cleanup serves each way the chain above
    // can end.
    sd_bus_error_free(&error);
    sd_bus_message_unref(reply);
    sd_bus_message_unref(call);
    sd_bus_flush_close_unref(bus);
    return offered;
}

void PortalShortcutSession::Inbox::push(const KeyEvent& event) {
    {
        std::lock_guard lock(mutex);
        events.push_back(event);
    }
    // Wakes after the event is queued and the lock released, so a reader woken by this finds the
    // event there.
    wake();
}

void PortalShortcutSession::Inbox::wake() {
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(wakeFd, &one, sizeof one);
}

tl::expected<std::shared_ptr<PortalShortcutSession>, std::string>
PortalShortcutSession::open(std::vector<PortalShortcut> shortcuts) {
    // One eventfd wakes the thread for stopping, reconnecting and rebinding. Which of them is
    // meant is told by the flags under mutex_, not by the counter.
    const int stop = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (stop < 0) return tl::unexpected(std::string("no eventfd"));
    std::shared_ptr<PortalShortcutSession> session(new PortalShortcutSession(stop, std::move(shortcuts)));
    if (std::string failure = session->connect(); !failure.empty()) {
        // The destructor calls disconnect() again when `session` goes, which is harmless because
        // the first call empties slots_ and clears bus_.
        session->disconnect();
        return tl::unexpected(failure);
    }
    // Needs no lock, as the thread does not exist yet. It means that the request was sent: the
    // portal's answer is handled later, in run().
    session->connected_ = true;
    // Captures the bare pointer. A shared_ptr held by the thread would keep the session alive for
    // as long as it runs, and the destructor that stops it would never be reached.
    session->thread_ = std::thread([raw = session.get()] { raw->run(); });
    return session;
}

PortalShortcutSession::~PortalShortcutSession() {
    {
        std::lock_guard lock(mutex_);
        // The flag is set before the wake-up, so the thread sees it on its next pass. The join
        // must come before disconnect() and the close, since until then the thread uses both the
        // bus and stopFd_.
        stopping_ = true;
    }
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(stopFd_, &one, sizeof one);
    if (thread_.joinable()) thread_.join();
    disconnect();
    ::close(stopFd_);
}

void PortalShortcutSession::add(const std::shared_ptr<Inbox>& inbox) {
    std::lock_guard lock(mutex_);
    inboxes_.push_back(inbox);
}

void PortalShortcutSession::remove(const std::shared_ptr<Inbox>& inbox) {
    std::lock_guard lock(mutex_);
    // Also drops the entries whose inbox has already been destroyed.
    std::erase_if(inboxes_, [&](const std::weak_ptr<Inbox>& weak) {
        auto held = weak.lock();
        return !held || held == inbox;
    });
}

bool PortalShortcutSession::isConnected() {
    std::lock_guard lock(mutex_);
    return connected_;
}

bool PortalShortcutSession::reconnect() {
    std::unique_lock lock(mutex_);
    if (connected_) return true;
    reconnectAsked_ = true;
    // Counts attempts, not successes: if it is 4 here, a failed attempt makes it 5 and ends the
    // wait at once with false, instead of after three seconds.
    const unsigned before = connections_;
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(stopFd_, &one, sizeof one);
    // Waiting gives mutex_ up, which run() needs to take the request and to store its result.
    changed_.wait_for(lock, std::chrono::seconds(3), [&] { return connections_ != before || stopping_; });
    return connected_;
}

void PortalShortcutSession::rebind(std::vector<PortalShortcut> shortcuts) {
    {
        std::lock_guard lock(mutex_);
        // An unchanged list leaves the session alone. Binding again would end any hold that is on
        // and ask the desktop anew.
        if (holds_.shortcuts() == shortcuts) return;
        // Takes effect before the thread has bound anything. Holds already on keep their old key
        // code, so their releases still match their presses. Without a connection the list simply
        // waits for the next connect().
        holds_.setShortcuts(std::move(shortcuts));
        rebindAsked_ = true;
    }
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(stopFd_, &one, sizeof one);
}

std::vector<PortalShortcut> PortalShortcutSession::shortcuts() {
    std::lock_guard lock(mutex_);
    return holds_.shortcuts();
}

void PortalShortcutSession::run() {
    while (true) {
        bool tryAgain = false;
        bool rebinding = false;
        {
            std::lock_guard lock(mutex_);
            if (stopping_) break;
            // Shortcuts asked for before the session came are bound with it.
            rebinding = rebindAsked_ && connected_ && stage_ != Stage::creatingSession;
            tryAgain = (reconnectAsked_ && !connected_) || rebinding;
            // Both flags are taken in one go, so several requests made before this pass cost a
            // single attempt.
            reconnectAsked_ = false;
            rebindAsked_ = false;
        }
        if (tryAgain) {
            // The old keys' holds end before the new session begins.
            releaseAll();
            // A rebind also starts over with a new connection and a new portal session, so no
            // signal of the old one can arrive after this.
            disconnect();
            // connect() only proves that the requests could be sent, so the portal is first asked
            // for an answer. Otherwise a desktop without it would count as connected.
            std::string failure = isOffered() ? connect() : std::string("no global shortcuts portal");
            if (!failure.empty()) disconnect();
            else if (!rebinding)
                log().notice("the global shortcuts portal is back: the trigger's shortcut is bound again");
            {
                std::lock_guard lock(mutex_);
                connected_ = failure.empty();
                // Raised on failure too, and under the same lock as connected_, so a caller woken
                // in reconnect() reads the result of this attempt.
                ++connections_;
            }
            changed_.notify_all();
        }
        bool connected;
        {
            std::lock_guard lock(mutex_);
            connected = connected_;
        }
        int timeoutMs = idlePollMilliseconds;
        // poll ignores an entry whose descriptor is -1, so without a connection the thread waits
        // on stopFd_ alone.
        pollfd fds[2] = {{stopFd_, POLLIN, 0}, {-1, 0, 0}};
        if (connected && bus_) {
            std::uint64_t busTimeout = UINT64_MAX;
            if (sd_bus_get_timeout(bus_, &busTimeout) >= 0 && busTimeout != UINT64_MAX) {
                timespec ts{};
                clock_gettime(CLOCK_MONOTONIC, &ts);
                const std::uint64_t nowUs = std::uint64_t(ts.tv_sec) * 1'000'000 + std::uint64_t(ts.tv_nsec) / 1000;
                // sd-bus gives an absolute time in microseconds on the monotonic clock, poll wants
                // milliseconds from now. With a deadline of 5,300,000 and now at 5,000,000 this is
                // 300 ms; a deadline already past gives 0, and one far off is cut to
                // idlePollMilliseconds.
                const std::int64_t untilMs = busTimeout > nowUs ? std::int64_t((busTimeout - nowUs) / 1000) : 0;
                timeoutMs = int(std::min<std::int64_t>(untilMs, timeoutMs));
            }
            fds[1] = {sd_bus_get_fd(bus_), short(sd_bus_get_events(bus_)), 0};
        }
        if (::poll(fds, 2, timeoutMs) > 0 && (fds[0].revents & POLLIN)) {
            std::uint64_t count = 0;
            // One read takes the whole count, however many writes there were, and stops the next
            // poll from returning at once.
            [[maybe_unused]] const auto read = ::read(stopFd_, &count, sizeof count);
        }
        // Runs even when poll timed out, since sd-bus handles the timeouts of pending calls in
        // here too.
        if (connected && bus_) processBus();
    }
}

std::string PortalShortcutSession::connect() {
    if (const int r = sd_bus_open_user(&bus_); r < 0) {
        bus_ = nullptr;
        return std::string("no session bus: ") + std::strerror(-r);
    }
    // With the old handle gone, onShortcut() drops signals until the new session has its own.
    session_.clear();
    // Subscribes first, so that the portal's answer cannot arrive before there is a handler for
    // it.
    if (!subscribe() || !requestSession()) return "the global shortcuts portal could not be asked for a session";
    return {};
}

void PortalShortcutSession::disconnect() {
    // Dropping the slots takes back the callbacks that carry `this`, before the connection is
    // closed.
    for (sd_bus_slot* slot : slots_) sd_bus_slot_unref(slot);
    slots_.clear();
    // Closing the connection ends the portal session with it.
    if (bus_) sd_bus_flush_close_unref(bus_);
    bus_ = nullptr;
}

void PortalShortcutSession::processBus() {
    while (true) {
        // Handles one step at a time: a positive result means there may be more, 0 that the bus is
        // drained for now.
        const int r = sd_bus_process(bus_, nullptr);
        if (r == 0) return;
        if (r < 0) {
            log().error("the session bus went away: the trigger waits for it to come back");
            {
                std::lock_guard lock(mutex_);
                // The lock ends with this block because releaseAll() takes mutex_ itself. With
                // connected_ false, run() leaves the bus alone until a reconnect replaces it.
                connected_ = false;
            }
            releaseAll();
            return;
        }
    }
}

// Called from within sd_bus_process, so the bus is not closed here, under sd-bus's feet. run()
// closes it before the next attempt to connect.
void PortalShortcutSession::onPortalGone() {
    log().error("the global shortcuts portal went away: the trigger waits for it to come back");
    {
        std::lock_guard lock(mutex_);
        connected_ = false;
    }
    // Otherwise a dictation held when it went would go on until the end.
    releaseAll();
}

void PortalShortcutSession::releaseAll() {
    std::vector<PortalShortcutHolds::Release> releases;
    {
        std::lock_guard lock(mutex_);
        // Takes the releases under the lock and delivers them after it, since deliver() locks
        // mutex_ again.
        releases = holds_.releaseAll(now());
    }
    for (const auto& release : releases) deliver(release.id, release.event);
}

void PortalShortcutSession::deliver(const std::string& id, const KeyEvent& event) {
    // Holds strong references, so an inbox stays alive through its push even if its watcher goes
    // meanwhile, and the pushes run without mutex_. Only inboxes of this id get the event: a hold
    // of the edit chord does not reach the watchers of "dictate".
    std::vector<std::shared_ptr<Inbox>> inboxes;
    {
        std::lock_guard lock(mutex_);
        for (const auto& weak : inboxes_)
            if (auto inbox = weak.lock(); inbox && inbox->shortcutId == id) inboxes.push_back(std::move(inbox));
    }
    for (const auto& inbox : inboxes) inbox->push(event);
}

bool PortalShortcutSession::subscribe() {
    struct Match {
        const char* path;
        const char* interface;
        const char* member;
        sd_bus_message_handler_t handler;
    };
    // Responses are taken from any path, because each request has an object of its own.
    // onResponse() picks out the awaited one.
    const Match matches[] = {{nullptr, requestInterface, "Response", Callbacks::response},
                             {portalPath, shortcutsInterface, "Activated", Callbacks::activated},
                             {portalPath, shortcutsInterface, "Deactivated", Callbacks::deactivated}};
    for (const Match& match : matches) {
        sd_bus_slot* slot = nullptr;
        if (sd_bus_match_signal(bus_, &slot, portalName, match.path, match.interface, match.member, match.handler,
                                this) < 0)
            return false;
        // Stored at once, so that if a later match fails, disconnect() still drops the earlier
        // ones.
        slots_.push_back(slot);
    }
    sd_bus_slot* slot = nullptr;
    // This signal comes from the bus itself and not from the portal, which can no longer report
    // its own end.
    if (sd_bus_add_match(bus_, &slot,
                         "type='signal',sender='org.freedesktop.DBus',interface='org.freedesktop.DBus',"
                         "member='NameOwnerChanged',arg0='org.freedesktop.portal.Desktop'",
                         Callbacks::ownerChanged, this) < 0)
        return false;
    slots_.push_back(slot);
    return true;
}

std::string PortalShortcutSession::requestPath(const std::string& token) const {
    // With the sender part "1_42" and the token "quillotte900_3" the path ends in
    // "/request/1_42/quillotte900_3".
    return std::string(portalPath) + "/request/" + senderPart(bus_) + "/" + token;
}

bool PortalShortcutSession::sendRequest(const char* method, Stage stage,
                                        const std::function<int(sd_bus_message*)>& arguments,
                                        const std::vector<std::pair<std::string, std::string>>& options) {
    const std::string token = nextToken();
    // The path is worked out before the call is sent, so the response can be recognised even if it
    // comes before the method's reply.
    awaitedRequest_ = requestPath(token);
    stage_ = stage;
    sd_bus_message* call = nullptr;
    sd_bus_slot* slot = nullptr;
    // The first failure stays in r and turns the remaining steps into nothing, so the cleanup
    // below is reached in either case.
    int r = sd_bus_message_new_method_call(bus_, &call, portalName, portalPath, shortcutsInterface, method);
    if (r >= 0 && arguments) r = arguments(call);
    if (r >= 0) r = sd_bus_message_open_container(call, 'a', "{sv}");
    // Makes the portal name its request object with our token, which is what requestPath() relies
    // on.
    if (r >= 0) r = sd_bus_message_append(call, "{sv}", "handle_token", "s", token.c_str());
    for (const auto& [key, value] : options)
        if (r >= 0) r = sd_bus_message_append(call, "{sv}", key.c_str(), "s", value.c_str());
    if (r >= 0) r = sd_bus_message_close_container(call);
    if (r >= 0) r = sd_bus_call_async(bus_, &slot, call, Callbacks::reply, this, 0);
    // The queued call keeps its own reference, so ours is dropped whether sending worked or not.
    sd_bus_message_unref(call);
    if (r < 0) return false;
    // Dropping this slot would cancel the reply callback, so it is kept until disconnect().
    slots_.push_back(slot);
    return true;
}

bool PortalShortcutSession::requestSession() {
    // The session's token is made before sendRequest() makes the request's, so the two differ.
    return sendRequest("CreateSession", Stage::creatingSession, {}, {{"session_handle_token", nextToken()}});
}

// Appends the shortcuts as BindShortcuts takes them (a(sa{sv})).
static int appendShortcuts(sd_bus_message* call, const std::vector<PortalShortcut>& shortcuts) {
    int r = sd_bus_message_open_container(call, 'a', "(sa{sv})");
    for (const PortalShortcut& shortcut : shortcuts) {
        if (r >= 0) r = sd_bus_message_open_container(call, 'r', "sa{sv}");
        if (r >= 0) r = sd_bus_message_append(call, "s", shortcut.id.c_str());
        if (r >= 0) r = sd_bus_message_open_container(call, 'a', "{sv}");
        if (r >= 0) r = sd_bus_message_append(call, "{sv}", "description", "s", shortcut.description.c_str());
        // A shortcut without a text, such as one with fn, is sent without this key, which leaves
        // the choice of keys to the desktop.
        if (r >= 0 && !shortcut.preferredTrigger.empty())
            r = sd_bus_message_append(call, "{sv}", "preferred_trigger", "s", shortcut.preferredTrigger.c_str());
        // Closes the options first and then the struct around them, in the reverse of the order
        // they were opened.
        if (r >= 0) r = sd_bus_message_close_container(call);
        if (r >= 0) r = sd_bus_message_close_container(call);
    }
    if (r >= 0) r = sd_bus_message_close_container(call);
    return r;
}

void PortalShortcutSession::bind() {
    // A copy taken under the lock, so the list sent and the list logged are the same even if
    // rebind() replaces it meanwhile.
    const std::vector<PortalShortcut> wanted = shortcuts();
    const bool sent = sendRequest("BindShortcuts", Stage::binding,
                                  [&](sd_bus_message* call) {
                                      // The arguments go in the order BindShortcuts declares them:
                                      // session, shortcuts, parent window. sendRequest() then adds
                                      // the options.
                                      int r = sd_bus_message_append(call, "o", session_.c_str());
                                      if (r >= 0) r = appendShortcuts(call, wanted);
                                      // No parent window.
                                      if (r >= 0) r = sd_bus_message_append(call, "s", "");
                                      return r;
                                  },
                                  {});
    for (const PortalShortcut& shortcut : wanted) {
        if (shortcut.limitation.empty())
            log().info("asking the desktop to bind \"%{public}s\" to %{public}s", shortcut.description,
                       shortcut.preferredTrigger);
        else
            log().notice("asking the desktop for \"%{public}s\": %{public}s", shortcut.description,
                         shortcut.limitation);
    }
    if (!sent) {
        log().error("the trigger's shortcut could not be asked of the global shortcuts portal");
        stage_ = Stage::refused;
    }
}

void PortalShortcutSession::onResponse(sd_bus_message* message) {
    const char* path = sd_bus_message_get_path(message);
    if (!path || awaitedRequest_ != path) return;
    // Starts as a failure, so that only a 0 read from the message counts as success.
    std::uint32_t response = 2;
    if (sd_bus_message_read(message, "u", &response) < 0) return;
    // Cleared before bind() runs below, which stores the path of the next request here. Clearing
    // it later would wipe that path, and the answer to BindShortcuts would be ignored.
    awaitedRequest_.clear();
    if (response != 0) {
        // 1: the user said no; 2: anything else.
        log().error("the global shortcuts portal did not give the trigger a shortcut (%{public}s): set one in "
                    "the desktop's keyboard shortcuts settings and restart Quillotte",
                    std::string(response == 1 ? "refused by the user" : "failed"));
        stage_ = Stage::refused;
        return;
    }
    if (stage_ == Stage::creatingSession) {
        // The code read above leaves the cursor at the results, where readResult() starts.
        session_ = readResult(message, "session_handle");
        if (session_.empty()) {
            log().error("the global shortcuts portal gave no session");
            stage_ = Stage::refused;
            return;
        }
        bind();
    } else if (stage_ == Stage::binding) {
        stage_ = Stage::bound;
        const auto boundTriggers = readBoundTriggers(message);
        for (const PortalShortcut& shortcut : shortcuts()) {
            const std::string& id = shortcut.id;
            std::string bound;
            // Only the log uses these texts: an id the desktop gave no text for is logged without
            // its keys.
            for (const auto& [boundId, keys] : boundTriggers)
                if (boundId == id) bound = keys;
            const bool isTrigger = id == PortalShortcut::triggerId;
            log().notice("the desktop's global shortcut \"%{public}s\" is bound%{public}s: holding it holds the "
                         "%{public}s",
                         id, bound.empty() ? std::string() : " to " + bound,
                         std::string(isTrigger ? "trigger" : "edit chord"));
        }
    }
}

void PortalShortcutSession::onShortcut(sd_bus_message* message, bool activated) {
    const char* session = nullptr;
    const char* id = nullptr;
    if (sd_bus_message_read(message, "os", &session, &id) < 0 || !session || !id) return;
    // Drops signals meant for another session, such as one replaced by a rebind.
    if (session_ != session) return;
    std::optional<KeyEvent> event;
    {
        std::lock_guard lock(mutex_);
        // Stamped with the time of handling, on the same clock as the releases made here. A
        // repeated Activated, or a Deactivated without a hold, gives no event and nothing is
        // delivered.
        event = activated ? holds_.activated(id, now()) : holds_.deactivated(id, now());
    }
    if (event) deliver(id, *event);
}

} // namespace quillotte::platform
