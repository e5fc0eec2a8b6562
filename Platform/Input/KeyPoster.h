#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace quillotte::platform {

// Keys with a fixed meaning that the application presses in other
// applications (paste, copy, selecting and deleting by keyboard).
enum class NamedKey { leftControl, leftShift, leftArrow, rightArrow, backspace, insert };

// The modifiers of keys that are physically down, as a set of bits. A posted
// key is read together with every modifier held at that moment: Ctrl+Alt+V
// is no paste, and Alt+Return no new line. Lock keys (Caps Lock, Num Lock)
// are not counted.
struct HeldModifiers {
    enum Bit : std::uint32_t { shift = 1, control = 2, alt = 4, super = 8, altGraph = 16, other = 32 };
    std::uint32_t bits = 0;

    bool none() const { return bits == 0; }
    // The held modifiers apart from those in `allowed`.
    HeldModifiers except(std::uint32_t allowed) const { return {bits & ~allowed}; }
    friend bool operator==(HeldModifiers, HeldModifiers) = default;
};

// Synthetic key events into whatever window has the keyboard focus. Key
// codes are the X server's (evdev code + 8). Callable from any thread; one
// caller's sequence of posts is not interleaved with another's only if the
// callers serialise themselves.
class KeyPoster {
public:
    virtual ~KeyPoster() = default;

    // Post-event access: the desktop lets this process post keys.
    virtual bool canPost() = 0;
    // The key that types exactly `character` with no modifier held in the
    // current layout (the lowest such code); none when no key does. Every
    // code of the keymap is tried: codes 0...50 are not the main block here
    // (X codes are evdev codes + 8), so that bound would be untrue.
    virtual std::optional<unsigned> keyCodeForCharacter(std::string_view character) = 0;
    virtual std::optional<unsigned> keyCode(NamedKey key) = 0;
    // The modifiers whose keys are down now, whoever holds them.
    virtual HeldModifiers heldModifiers() = 0;
    // One key down or up. False when the event could not be posted.
    [[nodiscard]] virtual bool post(unsigned keyCode, bool down) = 0;
    // Types the text's Unicode scalars one after another; a line break is
    // Return, a tab is Tab. False when a character could not be typed; the
    // ones before it stay typed. Characters the layout lacks may leave keys
    // remapped until restoreKeymap.
    [[nodiscard]] virtual bool typeText(std::string_view text) = 0;
    // Told once before a text is typed in pieces (typeText for each): a
    // poster that maps keys for what it types may map the whole text's at
    // once. May block like typeText.
    virtual void prepareTyping(std::string_view text) { (void)text; }
    // Puts keys remapped for typing back as they were. Call it a while after
    // the last typeText; it may block until the target has read the keys.
    virtual void restoreKeymap() {}
    // True while keys remapped for typing are still mapped.
    virtual bool keymapNeedsRestore() { return false; }
};

} // namespace quillotte::platform
