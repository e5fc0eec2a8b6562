#pragma once

#include "DictationCore/Support/Uuid.h"

#include <functional>
#include <optional>
#include <string>

namespace quillotte {

// A short notice the pill shows over its usual content; identified by `id`.
struct PillNotice {
    Uuid id;
    std::string text;
    // Confirms that something was saved; such a notice comes with an undo.
    bool wasSaved = false;
    std::optional<std::string> undoTitle;
    // Runs on the main executor.
    std::function<void()> undo;
    std::optional<std::string> symbol;
    // true: kept until something replaces it; false: the pill retires it.
    bool staysUntilReplaced = false;
};

} // namespace quillotte
