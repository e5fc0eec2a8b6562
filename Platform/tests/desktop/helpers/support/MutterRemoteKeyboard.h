#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace quillotte::testing {

// The user's keyboard on the mutter test desktop (scripts/with-desktop.sh
// --wayland=mutter): a remote desktop session of mutter's own
// (org.gnome.Mutter.RemoteDesktop) on a session-bus connection of this
// object's. Headless mutter has no keyboard on its seat, and without one no
// window is given the keyboard focus; the session's virtual keyboard joins
// the seat at its first key, so `connect` presses and releases Shift once.
// The keyboard leaves the seat with this object. Touch it from one thread.
class MutterRemoteKeyboard {
public:
    // Fails the calling test (and returns null) when mutter does not answer.
    static std::unique_ptr<MutterRemoteKeyboard> connect();
    ~MutterRemoteKeyboard();

    // Presses or releases the key of an X keysym (0xffe1 is Shift_L).
    bool post(std::uint32_t keysym, bool down);
    // Presses and releases each character of `text`, which must be ASCII
    // (a printable ASCII character's keysym is its code).
    bool type(const std::string& text);

private:
    struct Parts;
    explicit MutterRemoteKeyboard(std::unique_ptr<Parts> parts);
    std::unique_ptr<Parts> p_;
};

} // namespace quillotte::testing
