#pragma once

#include "Platform/Input/KeyEvent.h"
#include "Platform/Input/PortalShortcut.h"
#include "Platform/Input/PortalShortcutHolds.h"

#include <tl/expected.hpp>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

struct sd_bus;
struct sd_bus_message;
struct sd_bus_slot;

namespace quillotte::platform {

// One session of the desktop's global shortcuts portal
// (org.freedesktop.portal.GlobalShortcuts on the session bus) with its bound
// shortcuts ("dictate", and "edit-by-voice" while the edit chord is
// watched), served by a thread of its own. Every watch of the keyboard made
// for the process shares it (the desktop would otherwise ask the user once
// for each), and each gets its shortcut's Activated and Deactivated signals
// as the press and release of the key the shortcut stands for. The session and the binding are made on the thread (a
// desktop may ask the user first), so opening never waits for the desktop. A portal that goes away (or a lost bus) ends
// a hold that is on; reconnect() binds again once a portal answers. New shortcuts are bound in a new portal session
// (rebind), since a session binds its shortcuts once.
class PortalShortcutSession : public std::enable_shared_from_this<PortalShortcutSession> {
public:
    // Where one watch gets the events of the shortcut `shortcutId`;
    // `wakeFd` becomes readable when something is queued.
    struct Inbox {
        std::string shortcutId = PortalShortcut::triggerId;
        std::mutex mutex;
        std::deque<KeyEvent> events;
        int wakeFd = -1;
        void push(const KeyEvent& event);
        void wake();
    };

    // Whether a portal on the session bus offers global shortcuts (it is
    // started if the bus can start it); waits at most about two seconds.
    static bool isOffered();
    [[nodiscard]] static tl::expected<std::shared_ptr<PortalShortcutSession>, std::string>
    open(std::vector<PortalShortcut> shortcuts);
    ~PortalShortcutSession();
    PortalShortcutSession(const PortalShortcutSession&) = delete;
    PortalShortcutSession& operator=(const PortalShortcutSession&) = delete;

    void add(const std::shared_ptr<Inbox>& inbox);
    void remove(const std::shared_ptr<Inbox>& inbox);
    // Whether the portal and the bus are there (the binding may be pending).
    bool isConnected();
    // Asks the portal for a new session if the last one was lost; waits up
    // to about two seconds for the answer. True when connected again.
    bool reconnect();
    // Binds these shortcuts instead, in a new portal session; the holds
    // that are on end first. Returns at once; nothing happens when they are
    // the ones bound.
    void rebind(std::vector<PortalShortcut> shortcuts);
    std::vector<PortalShortcut> shortcuts();

private:
    enum class Stage { creatingSession, binding, bound, refused };
    struct Callbacks;

    PortalShortcutSession(int stopFd, std::vector<PortalShortcut> shortcuts)
        : stopFd_(stopFd), holds_(std::move(shortcuts)) {}
    void run();
    // On the thread: a new connection, its matches and the session request.
    std::string connect();
    void disconnect();
    bool subscribe();
    bool requestSession();
    void bind();
    // Calls `method` of the portal as a request, `stage` of the session:
    // `arguments` appends what comes before the options (none: nothing),
    // the options are our handle token and `options` (string values), and
    // the answer is the Response signal of the request awaited from then
    // on. False when the call could not be sent.
    bool sendRequest(const char* method, Stage stage, const std::function<int(sd_bus_message*)>& arguments,
                     const std::vector<std::pair<std::string, std::string>>& options);
    void processBus();
    void onResponse(sd_bus_message* message);
    void onShortcut(sd_bus_message* message, bool activated);
    void onPortalGone();
    void deliver(const std::string& id, const KeyEvent& event);
    // Ends every hold that is on.
    void releaseAll();
    std::string requestPath(const std::string& token) const;

    int stopFd_;
    std::thread thread_;

    // The thread's own.
    sd_bus* bus_ = nullptr;
    std::vector<sd_bus_slot*> slots_;
    Stage stage_ = Stage::creatingSession;
    std::string awaitedRequest_;
    std::string session_;

    std::mutex mutex_;
    std::condition_variable changed_;
    bool stopping_ = false;
    bool connected_ = false;
    bool reconnectAsked_ = false;
    bool rebindAsked_ = false;
    PortalShortcutHolds holds_;
    unsigned connections_ = 0;
    std::vector<std::weak_ptr<Inbox>> inboxes_;
};

} // namespace quillotte::platform
