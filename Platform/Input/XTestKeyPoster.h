#pragma once

#include "Platform/Input/KeyPoster.h"

#include <chrono>
#include <memory>
#include <mutex>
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
// down; a busy client reads late. So each missing character gets a spare key
// of its own (the least recently used of up to 16, and one already mapped to
// the character is used again as it is), a spare key is mapped anew only
// `remapSettle` after its last press, and all of them go back to nothing only
// in restoreKeymap, which the caller calls a while after the text. The
// destructor restores them too. Thread-safe; typeText blocks for the waits.
class XTestKeyPoster final : public KeyPoster {
public:
    // None without an X server with XTest at `displayName` (null: $DISPLAY).
    static std::unique_ptr<XTestKeyPoster> create(const char* displayName = nullptr,
                                                  std::chrono::milliseconds remapSettle = std::chrono::milliseconds(100));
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
    };
    XTestKeyPoster(std::unique_ptr<X11Connection> connection, std::chrono::milliseconds remapSettle);
    Keymap readKeymap();
    bool tapWithShift(unsigned keyCode, bool shift, const Keymap& map);
    void restoreLocked();

    std::mutex mutex_;
    std::vector<Spare> spares_;
    std::unique_ptr<X11Connection> connection_;
    std::chrono::milliseconds remapSettle_;
};

} // namespace quillotte::platform
