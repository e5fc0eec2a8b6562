#pragma once

#include "DictationCore/Concurrency/Task.h"
#include "ZudavavozIze/Session/SecureFieldState.h"

#include <cstdint>
#include <optional>
#include <string>

namespace quillotte {

// The desktop around the focused field, as a dictation reads and moves it.
// Made by the composition root; main executor only.
class SessionDesktop {
public:
    virtual ~SessionDesktop() = default;
    // The pasteboard's plain text, read only for a "{clipboard}" snippet.
    virtual std::optional<std::string> pasteboardText() = 0;
    virtual SecureFieldState secureFieldState() = 0;
    // Moves the focused field's caret back over that many characters (a
    // snippet's "{cursor}" after its text went in).
    virtual Task<void> moveCaretBack(std::int64_t characters) = 0;
};

} // namespace quillotte
