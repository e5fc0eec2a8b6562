#pragma once

#include "DictationCore/Concurrency/Task.h"
#include "DictationCore/Insertion/InsertionStrategy.h"

#include <optional>
#include <string>

namespace quillotte {

// How the session reads the text just before the caret in the focused field
// of the application a dictation is meant for. Called on the caller's
// executor, which it returns to; never throws, logs or shows anything:
// every failure is no text.
class CaretContextReading {
public:
    virtual ~CaretContextReading() = default;

    // `bundleIdentifier`: the application the dictation is meant for.
    // `readingForbidden`: the user barred typing into it. `insertionOverride`:
    // its entry in the per-application insertion table, if any.
    virtual Task<std::optional<std::string>> caretContext(std::optional<std::string> bundleIdentifier,
                                                          bool readingForbidden,
                                                          std::optional<InsertionStrategy> insertionOverride) = 0;
};

} // namespace quillotte
