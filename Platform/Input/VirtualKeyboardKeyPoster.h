#pragma once

#include "Platform/Input/KeyPoster.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct xkb_context;
struct xkb_keymap;
struct xkb_state;
struct zwp_virtual_keyboard_v1;

namespace quillotte::platform {

class WaylandConnection;

// Keys posted through the compositor's virtual keyboard
// (zwp_virtual_keyboard_v1), for Wayland sessions. The keyboard carries a
// keymap of its own, the US layout, in which the named keys and the keys
// of keyCodeForCharacter are found. typeText types a text whose every
// character has a US key on those keys (with Shift where the key needs it);
// for any other text it sends a keymap made for the text (one key per
// character, whatever the character; prepareTyping makes one for a whole
// text typed in pieces) and types it, all in order on the connection, so no
// character is missing from any layout. Every keymap sent makes the
// compositor and the focused client compile it before the first key, which
// is why the US keys go first: the text keymap
// holds the text's keys and, at their US codes, the named keys (so a named
// key the client has not handled yet means the same under it), it stays
// while the text's pieces come, and the US one comes back at restoreKeymap or
// before the next named key. The compositor keeps a virtual keyboard's
// modifiers apart from those of the physical keyboards: a modifier the user
// holds does not combine with the keys typed here, and heldModifiers()
// reports this keyboard's own (none between posts). Key codes are X key
// codes (evdev code + 8), as for every poster.
class VirtualKeyboardKeyPoster final : public KeyPoster {
public:
    // None when the compositor offers no virtual keyboard (or no seat).
    static std::shared_ptr<VirtualKeyboardKeyPoster> create(std::shared_ptr<WaylandConnection> connection);
    ~VirtualKeyboardKeyPoster() override;
    VirtualKeyboardKeyPoster(const VirtualKeyboardKeyPoster&) = delete;
    VirtualKeyboardKeyPoster& operator=(const VirtualKeyboardKeyPoster&) = delete;

    bool canPost() override;
    std::optional<unsigned> keyCodeForCharacter(std::string_view character) override;
    std::optional<unsigned> keyCode(NamedKey key) override;
    HeldModifiers heldModifiers() override;
    [[nodiscard]] bool post(unsigned keyCode, bool down) override;
    [[nodiscard]] bool typeText(std::string_view text) override;
    void prepareTyping(std::string_view text) override;
    void restoreKeymap() override;
    bool keymapNeedsRestore() override;

private:
    VirtualKeyboardKeyPoster(std::shared_ptr<WaylandConnection> connection, zwp_virtual_keyboard_v1* keyboard,
                             xkb_context* context, xkb_keymap* keymap);
    bool sendKeymap(const std::string& text);
    // Sends a text keymap with a key for each of `syms` (at most
    // keysPerKeymap); the keys they are on.
    bool sendTextKeymap(const std::vector<std::uint32_t>& syms);
    bool restoreLocked();
    bool sendKey(unsigned evdevCode, bool down);
    void sendModifiers();
    // Every keysym has a key in the US keymap (alone or with Shift).
    bool typesWithUsKeys(const std::vector<std::uint32_t>& syms) const;
    bool typeWithUsKeysLocked(const std::vector<std::uint32_t>& syms);

    struct UsKey {
        unsigned code;
        bool shift;
    };

    std::shared_ptr<WaylandConnection> connection_;
    zwp_virtual_keyboard_v1* keyboard_;
    xkb_context* context_;
    xkb_keymap* keymap_;
    xkb_state* state_;
    std::string keymapText_;
    // The keys of the text keymap while it is the keyboard's.
    std::map<std::uint32_t, unsigned> textKeys_;
    // The US keymap's key for each keysym it types.
    std::map<std::uint32_t, UsKey> usKeys_;
    bool textKeymapSent_ = false;
    std::mutex mutex_;
};

} // namespace quillotte::platform
