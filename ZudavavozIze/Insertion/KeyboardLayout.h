#pragma once

#include "Platform/Input/KeyPoster.h"

#include <optional>
#include <string_view>

namespace quillotte {

// Which key of the user's current layout types a character with no modifier
// held: "v" for paste, "c" for copy, "z" for undo sit on other keys in some
// layouts. Looked up anew each time, so a layout change applies at once.
// Callable from any thread: the keymap is read over the key poster's own
// connection under its lock; no layout service here is bound to the main
// thread.
namespace KeyboardLayout {

// The lowest key code that types exactly `character` (case-sensitive: "V"
// finds nothing where the key gives "v"); none when no key does.
inline std::optional<unsigned> keyCode(platform::KeyPoster& keys, std::string_view character) {
    return keys.keyCodeForCharacter(character);
}

} // namespace KeyboardLayout
} // namespace quillotte
