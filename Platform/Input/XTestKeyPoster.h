#pragma once

#include "Platform/Input/KeyPoster.h"

#include <chrono>
#include <memory>
#include <mutex>

namespace quillotte::platform {

class X11Connection;

// Posts keys through the XTest extension on a connection of its own.
//
// A character is typed with the key of the current layout that gives it
// (with Shift for a second-level symbol). A character the layout lacks is
// typed by mapping a spare key code (one without symbols) to its keysym,
// pressing it, and mapping the key back to nothing once the text is typed.
// Every client re-reads the key map when told it changed, and reads what
// the map is at that moment, so after each such key the poster waits
// `remapSettle` before it maps the key again: faster, applications miss
// characters. Thread-safe; typeText blocks for those waits.
class XTestKeyPoster final : public KeyPoster {
public:
    // None without an X server with XTest at `displayName` (null: $DISPLAY).
    static std::unique_ptr<XTestKeyPoster> create(const char* displayName = nullptr,
                                                  std::chrono::milliseconds remapSettle = std::chrono::milliseconds(30));
    ~XTestKeyPoster() override;

    bool canPost() override;
    std::optional<unsigned> keyCodeForCharacter(std::string_view character) override;
    std::optional<unsigned> keyCode(NamedKey key) override;
    [[nodiscard]] bool post(unsigned keyCode, bool down) override;
    [[nodiscard]] bool typeText(std::string_view text) override;

private:
    struct Keymap;
    XTestKeyPoster(std::unique_ptr<X11Connection> connection, std::chrono::milliseconds remapSettle);
    Keymap readKeymap();
    bool tapWithShift(unsigned keyCode, bool shift, const Keymap& map);

    std::mutex mutex_;
    std::unique_ptr<X11Connection> connection_;
    std::chrono::milliseconds remapSettle_;
};

} // namespace quillotte::platform
