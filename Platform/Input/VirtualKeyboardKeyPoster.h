#pragma once

#include "Platform/Input/KeyPoster.h"

#include <memory>
#include <mutex>
#include <string>

struct xkb_context;
struct xkb_keymap;
struct xkb_state;
struct zwp_virtual_keyboard_v1;

namespace quillotte::platform {

class WaylandConnection;

// Keys posted through the compositor's virtual keyboard
// (zwp_virtual_keyboard_v1), for Wayland sessions. The keyboard carries a
// keymap of its own, the US layout, in which the named keys and the keys
// of keyCodeForCharacter are found; typeText sends a keymap made for its
// text (one key per character, whatever the character), types it, and puts
// the US one back, all in order on the connection, so no character is
// missing from any layout. The compositor keeps a virtual keyboard's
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

private:
    VirtualKeyboardKeyPoster(std::shared_ptr<WaylandConnection> connection, zwp_virtual_keyboard_v1* keyboard,
                             xkb_context* context, xkb_keymap* keymap);
    bool sendKeymap(const std::string& text);
    bool sendKey(unsigned evdevCode, bool down);
    void sendModifiers();

    std::shared_ptr<WaylandConnection> connection_;
    zwp_virtual_keyboard_v1* keyboard_;
    xkb_context* context_;
    xkb_keymap* keymap_;
    xkb_state* state_;
    std::string keymapText_;
    std::mutex mutex_;
};

} // namespace quillotte::platform
