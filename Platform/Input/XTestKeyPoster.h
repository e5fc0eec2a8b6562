#pragma once

#include "Platform/Input/KeyPoster.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

namespace quillotte::platform {

class X11Connection;

// Posts keys through the XTest extension on a connection of its own.
//
// A character is typed with the key of the current layout that gives it
// (with Shift for a second-level symbol). A character the layout lacks is
// typed by mapping a spare key code (one without symbols) to its keysym and
// pressing it. Every client re-reads the key map when told it changed, and
// reads what the map is at that moment, not what it was when the key went
// down; a busy client reads late, seconds late on a loaded machine. So each
// missing character gets a spare key of its own (the least recently used of
// up to 16, and one already mapped to the character is used again as it
// is), and a spare key pressed since the focused client last caught up is
// neither mapped anew nor put back until the client has read its events.
//
// A _NET_WM_PING sent to the focused window comes back only once the client
// has handled every event before it (the X server delivers the key events of
// an XTest request before it answers the next request). The ping is a hint,
// not a gate: many clients never answer it, and some list it in
// WM_PROTOCOLS and still do not. A window that has answered one of our pings
// is waited for up to `catchUpLimit`; one that has not yet is given
// `answerBound` to answer, and one that let its bound pass (or lacks the
// protocol) is not waited for at all until it answers: it is waited for by
// time instead, `remapSettle` after the key's last press. Pings still go to
// such a window, so a late answer makes it one that answers again.
//
// All spare keys go back to nothing only in restoreKeymap, which the caller
// calls a while after the text; the destructor restores them too (without
// waiting). Thread-safe; typeText and restoreKeymap block for the waits.
class XTestKeyPoster final : public KeyPoster {
public:
    // None without an X server with XTest at `displayName` (null: $DISPLAY).
    static std::unique_ptr<XTestKeyPoster>
    create(const char* displayName = nullptr, std::chrono::milliseconds remapSettle = std::chrono::milliseconds(100),
           std::chrono::milliseconds catchUpLimit = std::chrono::seconds(5),
           std::chrono::milliseconds answerBound = std::chrono::milliseconds(200));
    ~XTestKeyPoster() override;

    bool canPost() override;
    std::optional<unsigned> keyCodeForCharacter(std::string_view character) override;
    std::optional<unsigned> keyCode(NamedKey key) override;
    HeldModifiers heldModifiers() override;
    [[nodiscard]] bool post(unsigned keyCode, bool down) override;
    [[nodiscard]] bool typeText(std::string_view text) override;
    void restoreKeymap() override;
    bool keymapNeedsRestore() override;

private:
    struct Keymap;
    struct Spare {
        int keyCode = 0;
        unsigned long keysym = 0; // 0: nothing mapped
        std::chrono::steady_clock::time_point lastUse{};
        std::uint64_t press = 0; // pressCount_ at its last press
    };
    // A ping sent and not yet answered, with the spare-key presses before it.
    struct Ping {
        unsigned long serial = 0;
        std::uint64_t pressed = 0;
    };
    XTestKeyPoster(std::unique_ptr<X11Connection> connection, std::chrono::milliseconds remapSettle,
                   std::chrono::milliseconds catchUpLimit, std::chrono::milliseconds answerBound);
    Keymap readKeymap();
    bool tapWithShift(unsigned keyCode, bool shift, const Keymap& map);
    // Waits until the focused client has handled every key posted so far
    // (true), or gives up: at once when it cannot be asked or has not
    // answered before, after answerBound when it has never answered, after
    // catchUpLimit when it has (false).
    bool waitForFocusedClientLocked();
    // Waits until `spare` can change its symbols without a client reading
    // the change for an earlier press.
    void waitUntilUnreadLocked(const Spare& spare);
    // The client's own window at or above the input focus, when it lists
    // _NET_WM_PING; 0 otherwise.
    unsigned long pingableFocusWindowLocked();
    // Sends a ping to `window`; false when the window went away.
    bool pingLocked(unsigned long window);
    // Syncs with the server and reads every event our connection holds:
    // the answers to our pings count, the rest (mapping notices, the root
    // window's changes) is dropped.
    void takeEventsLocked();
    void stopListeningLocked();
    void restoreLocked();

    std::mutex mutex_;
    std::vector<Spare> spares_;
    std::unique_ptr<X11Connection> connection_;
    std::chrono::milliseconds remapSettle_;
    std::chrono::milliseconds catchUpLimit_;
    std::chrono::milliseconds answerBound_;
    unsigned long protocolsAtom_ = 0;
    unsigned long pingAtom_ = 0;
    // Spare-key presses so far, and how many of them the focused client had
    // handled at the last answered ping.
    std::uint64_t pressCount_ = 0;
    std::uint64_t pressesRead_ = 0;
    unsigned long pingSerial_ = 0;
    std::deque<Ping> pings_;
    // Answers come to the root window; we listen there while pings are out.
    bool listening_ = false;
    // Windows that answered a ping of ours, and those that let one go
    // unanswered past answerBound and have not answered since.
    std::set<unsigned long> answering_;
    std::set<unsigned long> silent_;
};

} // namespace quillotte::platform
