#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quillotte {

// The first word of `text` that names another platform's vendor, device,
// service or keys (the list is in the source), lower-cased; none when the
// text is true of a Linux desktop.
// Meant for texts people read; identifiers ("apple.on-device", symbol names)
// are not texts and are not passed here.
std::optional<std::string> foreignPlatformWord(std::string_view text);

} // namespace quillotte
