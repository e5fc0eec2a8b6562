#pragma once

#include "DictationCore/Concurrency/Task.h"
#include "DictationCore/Insertion/InsertionStrategy.h"

#include <optional>
#include <string>

namespace quillotte {

// Reads the text before the caret of the focused field, within its own time
// budget; none when it may not or cannot be read.
class CaretContextReading {
public:
    virtual ~CaretContextReading() = default;
    virtual Task<std::optional<std::string>> caretContext(std::optional<std::string> bundleIdentifier,
                                                          bool insertionBlocked,
                                                          std::optional<InsertionStrategy> insertionOverride) = 0;
};

// The reader that never reads anything.
class NoCaretContext final : public CaretContextReading {
public:
    Task<std::optional<std::string>> caretContext(std::optional<std::string>, bool,
                                                  std::optional<InsertionStrategy>) override;
};

} // namespace quillotte
