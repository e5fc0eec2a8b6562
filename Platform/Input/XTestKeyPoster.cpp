/*
 * Sends key events through XTest and, for characters the layout has no key for, borrows empty key
 * codes whose symbols it rewrites in the server's key map. typeText reads the map once per text,
 * finds a key for a character and taps it, and a tap of a borrowed key raises pressCount_. Pings
 * carry that count out, and takeEventsLocked raises pressesRead_ when they come back; a borrowed
 * key whose press is above pressesRead_ may still be unread. The public instance methods take
 * mutex_, while the Locked helpers, readKeymap and tapWithShift expect it held and must not call
 * those methods, as the mutex is not recursive.
 */
#include "Platform/Input/XTestKeyPoster.h"

#include "DictationCore/Text/Utf8.h"
#include "Platform/X11/X11Connection.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <xkbcommon/xkbcommon.h>

#include <poll.h>

#include <algorithm>
#include <thread>
#include <vector>

namespace quillotte::platform {

// A snapshot of the server's key map: one flat row of perCode symbols per key code, starting at
// minCode. It does not follow later changes. With perCode 0, as when the map could not be read,
// at() gives NoSymbol for every key.
struct XTestKeyPoster::Keymap {
    int minCode = 8;
    int maxCode = 255;
    int perCode = 0;
    std::vector<KeySym> symbols;

    KeySym at(int code, int level) const {
        if (code < minCode || code > maxCode || level >= perCode) return NoSymbol;
        // With minCode 8 and 7 symbols per code, level 1 of code 10 is entry (10 - 8) * 7 + 1 =
        // 15.
        return symbols[static_cast<std::size_t>((code - minCode) * perCode + level)];
    }
    bool isEmpty(int code) const {
        for (int l = 0; l < perCode; ++l)
            if (at(code, l) != NoSymbol) return false;
        return true;
    }
    // The lowest key giving the keysym at level 0 (shift false) or 1.
    std::optional<std::pair<unsigned, bool>> find(KeySym sym) const {
        // Level is the outer loop, so a key that gives the symbol without Shift wins over a lower
        // key code that needs Shift.
        for (int level = 0; level < 2; ++level)
            for (int code = minCode; code <= maxCode; ++code)
                if (at(code, level) == sym) return std::pair{static_cast<unsigned>(code), level == 1};
        return std::nullopt;
    }
};

std::unique_ptr<XTestKeyPoster> XTestKeyPoster::create(const char* displayName, std::chrono::milliseconds remapSettle,
                                                       std::chrono::milliseconds catchUpLimit,
                                                       std::chrono::milliseconds answerBound) {
    auto connection = X11Connection::open(displayName);
    if (!connection) return nullptr;
    int event = 0, error = 0, major = 0, minor = 0;
    {
        X11ExtensionGuard guard;
        if (!XTestQueryExtension(connection->display(), &event, &error, &major, &minor)) return nullptr;
    }
    // The constructor is private, so std::make_unique cannot reach it.
    return std::unique_ptr<XTestKeyPoster>(
        new XTestKeyPoster(std::move(connection), remapSettle, catchUpLimit, answerBound));
}

XTestKeyPoster::XTestKeyPoster(std::unique_ptr<X11Connection> connection, std::chrono::milliseconds remapSettle,
                               std::chrono::milliseconds catchUpLimit, std::chrono::milliseconds answerBound)
    : connection_(std::move(connection)), remapSettle_(remapSettle), catchUpLimit_(catchUpLimit),
      answerBound_(answerBound) {
    Display* d = connection_->display();
    // False makes the server create a missing atom, so both can be compared even when no other
    // client has used them yet.
    protocolsAtom_ = XInternAtom(d, "WM_PROTOCOLS", False);
    pingAtom_ = XInternAtom(d, "_NET_WM_PING", False);
}

// The key map belongs to the server and outlives this connection, so keys still mapped here would
// otherwise keep their borrowed symbols.
XTestKeyPoster::~XTestKeyPoster() {
    std::lock_guard lock(mutex_);
    restoreLocked();
}

void XTestKeyPoster::restoreKeymap() {
    std::lock_guard lock(mutex_);
    std::uint64_t unread = 0;
    auto lastUse = std::chrono::steady_clock::time_point{};
    for (const Spare& s : spares_) {
        // Such a key can be cleared without a wait: it holds no symbol, or its last press was
        // read. With pressesRead_ at 3, a spare last pressed as number 5 still counts as unread.
        if (s.keysym == 0 || s.press <= pressesRead_) continue;
        ++unread;
        lastUse = std::max(lastUse, s.lastUse);
    }
    // A client that cannot tell us it caught up gets the time a client
    // that keeps up needs.
    if (unread > 0 && !waitForFocusedClientLocked()) std::this_thread::sleep_until(lastUse + remapSettle_);
    restoreLocked();
}

// Climbs from the focus window towards the root, because the focus often sits on a child window
// while WM_PROTOCOLS is set on the top-level one. The first window that has the property decides:
// if its list lacks the ping, the result is None and the climb ends.
unsigned long XTestKeyPoster::pingableFocusWindowLocked() {
    Display* d = connection_->display();
    // Another client may destroy its window between two of these requests, and Xlib's default
    // error handler would end the process.
    X11ErrorTrap trap(d);
    Window focus = None;
    int revert = 0;
    XGetInputFocus(d, &focus, &revert);
    const Window root = DefaultRootWindow(d);
    Window found = None;
    // PointerRoot is a special focus value, not a window that can be queried.
    for (Window w = focus; w != None && w != PointerRoot && w != root;) {
        Atom* protocols = nullptr;
        int count = 0;
        if (XGetWMProtocols(d, w, &protocols, &count)) {
            const bool answers = std::find(protocols, protocols + count, pingAtom_) != protocols + count;
            XFree(protocols);
            found = answers ? w : None;
            break;
        }
        Window rootReturn = None, parent = None;
        Window* children = nullptr;
        unsigned childCount = 0;
        if (!XQueryTree(d, w, &rootReturn, &parent, &children, &childCount)) break;
        if (children) XFree(children);
        w = parent;
    }
    // The window went away meanwhile.
    if (trap.failed()) return None;
    return found;
}

bool XTestKeyPoster::pingLocked(unsigned long window) {
    Display* d = connection_->display();
    X11ErrorTrap trap(d);
    if (!listening_) {
        // The answer goes to the root window, to those who listen for its
        // own changes (Qt sends it so) or its children's (GTK).
        XSelectInput(d, DefaultRootWindow(d), StructureNotifyMask | SubstructureNotifyMask);
        listening_ = true;
    }
    // Serials grow by one per ping, which lets takeEventsLocked match an answer to its own ping
    // and to those sent earlier.
    const unsigned long serial = ++pingSerial_;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocolsAtom_;
    event.xclient.format = 32;
    // A client answers by sending the message back with its data unchanged, so the serial and the
    // window put here identify the answer. The serial takes the slot meant for a time stamp.
    event.xclient.data.l[0] = static_cast<long>(pingAtom_);
    event.xclient.data.l[1] = static_cast<long>(serial);
    event.xclient.data.l[2] = static_cast<long>(window);
    // An empty event mask without propagation delivers the event to the client that created the
    // window.
    XSendEvent(d, window, False, NoEventMask, &event);
    if (trap.failed()) return false;
    // An answer proves that the presses counted up to now were handled, not those that follow. The
    // ping is queued after the error check, so one that failed to go out is never waited for.
    pings_.push_back(Ping{serial, pressCount_});
    // A long-lived poster meets many windows; forgetting them costs a wait.
    if (answering_.size() + silent_.size() > 256) {
        answering_.clear();
        silent_.clear();
    }
    return true;
}

void XTestKeyPoster::takeEventsLocked() {
    Display* d = connection_->display();
    // XSync sends the buffered requests and returns once the server has handled them, so events
    // they caused on this connection are ready for the loop below.
    XSync(d, False);
    while (!connection_->isLost() && XPending(d)) {
        XEvent event;
        XNextEvent(d, &event);
        if (event.type != ClientMessage || event.xclient.message_type != protocolsAtom_ ||
            static_cast<Atom>(event.xclient.data.l[0]) != pingAtom_)
            continue;
        const auto window = static_cast<unsigned long>(event.xclient.data.l[2]);
        const auto serial = static_cast<unsigned long>(event.xclient.data.l[1]);
        // Any answer, even to a ping given up on, shows the window answers.
        answering_.insert(window);
        silent_.erase(window);
        // Answers come in the order the pings went; one answers for every
        // ping before it too.
        while (!pings_.empty() && pings_.front().serial <= serial) {
            // If pings 3 and 4 went out after 4 and 6 presses, an answer to 4 removes both and
            // sets pressesRead_ to 6. The maximum keeps the count from going back.
            pressesRead_ = std::max(pressesRead_, pings_.front().pressed);
            pings_.pop_front();
        }
    }
}

// Deselects the root window's events first and drains the queue last, so what was already under
// way is dropped too. As pings_ is emptied before the drain, a late answer still marks its window
// as answering but no longer moves pressesRead_.
void XTestKeyPoster::stopListeningLocked() {
    if (!listening_ || connection_->isLost()) return;
    Display* d = connection_->display();
    XSelectInput(d, DefaultRootWindow(d), NoEventMask);
    listening_ = false;
    pings_.clear();
    takeEventsLocked();
}

bool XTestKeyPoster::waitForFocusedClientLocked() {
    if (connection_->isLost()) return false;
    // An answer may already be waiting in the socket, which saves a new ping.
    takeEventsLocked();
    const std::uint64_t pressed = pressCount_;
    if (pressesRead_ >= pressed) return true;
    const Window target = pingableFocusWindowLocked();
    if (target == None || !pingLocked(target)) return false;
    // Checked after the ping went out, so that a later answer can take the window off the silent
    // list.
    if (silent_.contains(target)) return false;
    const auto start = std::chrono::steady_clock::now();
    while (!connection_->isLost()) {
        takeEventsLocked();
        if (pressesRead_ >= pressed) return true;
        // Worked out anew in each round, since an answer to an earlier ping can move the window
        // into answering_ during the wait. With the default limits, such an answer after 150 ms
        // extends the deadline from 200 ms to 5 s, both counted from start.
        const auto deadline = start + (answering_.contains(target) ? catchUpLimit_ : answerBound_);
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd readable{connection_->fileDescriptor(), POLLIN, 0};
        // Returns early when the server sends something; the cap of 100 ms makes the loop look at
        // the connection and the deadline again regardless.
        poll(&readable, 1, static_cast<int>(std::min<long>(left.count(), 100)));
    }
    // A window that answered before and no longer does (hung, or busy past
    // the limit) is not waited for again until it answers.
    answering_.erase(target);
    silent_.insert(target);
    return false;
}

// Returns at once for a key without a symbol or with its last press read. When the client cannot
// confirm, the time since that press counts: with a settle time of 100 ms and a press 40 ms ago,
// about 60 ms remain.
void XTestKeyPoster::waitUntilUnreadLocked(const Spare& spare) {
    if (spare.keysym == 0 || spare.press <= pressesRead_) return;
    if (waitForFocusedClientLocked()) return;
    std::this_thread::sleep_until(spare.lastUse + remapSettle_);
}

bool XTestKeyPoster::keymapNeedsRestore() {
    std::lock_guard lock(mutex_);
    for (const Spare& spare : spares_)
        if (spare.keysym != 0) return true;
    return false;
}

// Clears the borrowed symbols without waiting; a caller that cares about unread presses has to
// wait first, as restoreKeymap does. The entries stay in spares_ with their key codes and lastUse,
// so the next text can borrow them again, the longest unused first.
void XTestKeyPoster::restoreLocked() {
    if (connection_->isLost()) return;
    Display* d = connection_->display();
    int minCode = 0, maxCode = 0, per = 0;
    XDisplayKeycodes(d, &minCode, &maxCode);
    // One key's row is read just to learn how many symbols the server keeps per key now.
    KeySym* syms = XGetKeyboardMapping(d, static_cast<KeyCode>(minCode), 1, &per);
    if (syms) XFree(syms);
    for (Spare& spare : spares_) {
        if (spare.keysym == 0) continue;
        std::vector<KeySym> none(static_cast<std::size_t>(per), NoSymbol);
        XChangeKeyboardMapping(d, spare.keyCode, per, none.data(), 1);
        spare.keysym = 0;
    }
    stopListeningLocked();
    // stopListeningLocked returns early when no ping went out, so this call makes sure that the
    // changes reach the server and the resulting notices are drained.
    takeEventsLocked();
}

// Read afresh for each request rather than cached, because the user can switch layouts at any
// time.
XTestKeyPoster::Keymap XTestKeyPoster::readKeymap() {
    Keymap map;
    Display* d = connection_->display();
    XDisplayKeycodes(d, &map.minCode, &map.maxCode);
    int per = 0;
    KeySym* syms = XGetKeyboardMapping(d, static_cast<KeyCode>(map.minCode), map.maxCode - map.minCode + 1, &per);
    if (syms) {
        map.perCode = per;
        map.symbols.assign(syms, syms + static_cast<std::size_t>(per * (map.maxCode - map.minCode + 1)));
        XFree(syms);
    }
    return map;
}

bool XTestKeyPoster::canPost() {
    std::lock_guard lock(mutex_);
    return !connection_->isLost();
}

// Looks at the unshifted level alone, so a character that needs Shift is not found. When several
// keys give the character, the lowest key code wins.
std::optional<unsigned> XTestKeyPoster::keyCodeForCharacter(std::string_view character) {
    std::lock_guard lock(mutex_);
    if (connection_->isLost()) return std::nullopt;
    const Keymap map = readKeymap();
    for (int code = map.minCode; code <= map.maxCode; ++code) {
        const KeySym sym = map.at(code, 0);
        if (sym == NoSymbol) continue;
        char buffer[16] = {};
        // Gives 0 for a keysym without a character, such as Shift, and a negative number when the
        // buffer is too small; both fail the test below.
        const int n = xkb_keysym_to_utf8(static_cast<xkb_keysym_t>(sym), buffer, sizeof buffer);
        // n counts the terminating zero.
        if (n > 1 && std::string_view(buffer, static_cast<std::size_t>(n - 1)) == character)
            return static_cast<unsigned>(code);
    }
    return std::nullopt;
}

std::optional<unsigned> XTestKeyPoster::keyCode(NamedKey key) {
    KeySym sym = NoSymbol;
    switch (key) {
    case NamedKey::leftControl:
        sym = XK_Control_L;
        break;
    case NamedKey::leftShift:
        sym = XK_Shift_L;
        break;
    case NamedKey::leftArrow:
        sym = XK_Left;
        break;
    case NamedKey::rightArrow:
        sym = XK_Right;
        break;
    case NamedKey::backspace:
        sym = XK_BackSpace;
        break;
    case NamedKey::insert:
        sym = XK_Insert;
        break;
    }
    std::lock_guard lock(mutex_);
    if (connection_->isLost()) return std::nullopt;
    const auto found = readKeymap().find(sym);
    if (!found) return std::nullopt;
    return found->first;
}

// Combines two answers of the server: which keys are down, as 256 bits, and which key codes act as
// which modifier. A lost connection reads as nothing held.
HeldModifiers XTestKeyPoster::heldModifiers() {
    std::lock_guard lock(mutex_);
    HeldModifiers held;
    if (connection_->isLost()) return held;
    Display* d = connection_->display();
    char keys[32] = {};
    XQueryKeymap(d, keys);
    XModifierKeymap* map = XGetModifierMapping(d);
    if (!map) return held;
    // The rows of the modifier map, in the core protocol's order; Lock
    // (Caps Lock) and Mod2 (Num Lock) are locks, not held modifiers.
    const std::uint32_t rows[8] = {HeldModifiers::shift,
                                   0,
                                   HeldModifiers::control,
                                   HeldModifiers::alt,
                                   0,
                                   HeldModifiers::other,
                                   HeldModifiers::super,
                                   HeldModifiers::altGraph};
    for (int row = 0; row < 8; ++row) {
        for (int i = 0; i < map->max_keypermod; ++i) {
            // The map is flat, max_keypermod codes per row: with 4 per row, Control (row 2) takes
            // entries 8 to 11. Unused slots hold 0.
            const unsigned code = map->modifiermap[row * map->max_keypermod + i];
            // Key code 37 is bit 5 of byte 4, as 37 / 8 = 4 and 37 % 8 = 5.
            if (code != 0 && ((keys[code / 8] >> (code % 8)) & 1)) held.bits |= rows[row];
        }
    }
    XFreeModifiermap(map);
    return held;
}

// These presses are not added to pressCount_, which tracks borrowed keys alone.
bool XTestKeyPoster::post(unsigned keyCode, bool down) {
    std::lock_guard lock(mutex_);
    if (connection_->isLost()) return false;
    Display* d = connection_->display();
    const bool sent = XTestFakeKeyEvent(d, keyCode, down ? True : False, CurrentTime);
    takeEventsLocked();
    // Looked at after the sync, since that round trip is what can reveal that the server has gone.
    return sent && !connection_->isLost();
}

bool XTestKeyPoster::tapWithShift(unsigned keyCode, bool shift, const Keymap& map) {
    Display* d = connection_->display();
    const auto shiftKey = map.find(XK_Shift_L);
    // Without a Shift key the tap would type the key's unshifted symbol, so nothing is sent.
    if (shift && !shiftKey) return false;
    bool ok = true;
    // The call stands before && ok, so that the later events, above all the releases, are still
    // sent after one has failed and no key stays down.
    if (shift) ok = XTestFakeKeyEvent(d, shiftKey->first, True, CurrentTime) && ok;
    ok = XTestFakeKeyEvent(d, keyCode, True, CurrentTime) && ok;
    ok = XTestFakeKeyEvent(d, keyCode, False, CurrentTime) && ok;
    if (shift) ok = XTestFakeKeyEvent(d, shiftKey->first, False, CurrentTime) && ok;
    takeEventsLocked();
    return ok && !connection_->isLost();
}

namespace {

KeySym keysymFor(char32_t scalar) {
    if (scalar == U'\n' || scalar == U'\r') return XK_Return;
    if (scalar == U'\t') return XK_Tab;
    // Latin-1's printable characters are their own keysyms.
    if ((scalar >= 0x20 && scalar <= 0x7E) || (scalar >= 0xA0 && scalar <= 0xFF)) return scalar;
    // Other characters use the keysym range set aside for Unicode: U+20AC becomes 0x010020AC.
    return 0x01000000 | scalar;
}

} // namespace

bool XTestKeyPoster::typeText(std::string_view text) {
    std::lock_guard lock(mutex_);
    if (connection_->isLost()) return false;
    Display* d = connection_->display();
    Keymap map = readKeymap();
    // Chosen once and kept, because a key that was lent a symbol would no longer look empty in a
    // later map.
    if (spares_.empty()) {
        for (int code = map.maxCode; code >= map.minCode && spares_.size() < 16; --code)
            if (map.isEmpty(code)) spares_.push_back(Spare{code, 0, {}});
    }
    // A text that may need spare keys first asks the focused client whether
    // it answers pings at all. The ping comes before every key of the text,
    // so even a client slow at keys answers it at once when it has nothing
    // else to do, long before the first wait.
    if (!isAscii(text)) {
        if (const Window target = pingableFocusWindowLocked(); target != None && !answering_.contains(target))
            pingLocked(target);
    }
    bool ok = true;
    for (std::size_t i = 0; ok && i < text.size();) {
        const DecodedScalar decoded = decodeScalarAt(text, i);
        i += decoded.length;
        if (decoded.scalar == U'\r' && i < text.size() && text[i] == '\n') continue; // CR LF is one line break
        const KeySym sym = keysymFor(decoded.scalar);
        Spare* spare = nullptr;
        // Looked up before the layout, so a character repeated in the text, or left mapped by the
        // previous one, is typed without another change of the key map.
        for (Spare& s : spares_)
            if (s.keysym == sym) spare = &s;
        if (!spare) {
            if (const auto key = map.find(sym)) {
                ok = tapWithShift(key->first, key->second, map);
                continue;
            }
            // Characters typed before this point stay typed; false does not mean that nothing was
            // sent.
            if (spares_.empty()) return false;
            // A spare never used has the clock's epoch as lastUse, so it is taken before those in
            // use. On a tie the first in the list stays, which is the highest key code.
            spare = &spares_.front();
            for (Spare& s : spares_)
                if (s.lastUse < spare->lastUse) spare = &s;
            // A client that has not yet handled this key's last press would
            // read the new symbol for it.
            waitUntilUnreadLocked(*spare);
            // The whole row gets the same keysym, so the character comes out whichever level the
            // current modifiers select, and the tap needs no Shift.
            std::vector<KeySym> row(static_cast<std::size_t>(map.perCode), sym);
            XChangeKeyboardMapping(d, spare->keyCode, map.perCode, row.data(), 1);
            takeEventsLocked();
            // Set before the tap, so that restoreLocked clears the key even if the tap fails.
            spare->keysym = sym;
        }
        ok = tapWithShift(static_cast<unsigned>(spare->keyCode), false, map);
        spare->lastUse = std::chrono::steady_clock::now();
        // The third borrowed press gets number 3, and this key may change again once pressesRead_
        // is at least 3.
        spare->press = ++pressCount_;
    }
    // Without a spare key to put back, no wait follows: the root window's
    // events would only pile up until the next text.
    if (std::none_of(spares_.begin(), spares_.end(), [](const Spare& s) { return s.keysym != 0; }))
        stopListeningLocked();
    return ok;
}

} // namespace quillotte::platform
