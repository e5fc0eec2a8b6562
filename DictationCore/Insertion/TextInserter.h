#pragma once

#include "DictationCore/Concurrency/Task.h"
#include "DictationCore/Insertion/InsertionAvailability.h"
#include "DictationCore/Insertion/InsertionError.h"
#include "DictationCore/Insertion/InsertionStrategy.h"
#include "DictationCore/Insertion/InsertionTarget.h"

#include <string>

#include <tl/expected.hpp>

namespace quillotte {

// One way of delivering finished text into the focused field of the
// frontmost application (paste, Accessibility write, typed Unicode, copy
// only). The insertion chain asks availability() before insert(), skips
// inserters that are not available and tries the next strategy after a
// failure. The application's inserters do their work on the main executor.
class TextInserter {
public:
    virtual ~TextInserter() = default;

    // Constant for the inserter's life.
    virtual InsertionStrategy strategy() const = 0;

    // Whether the inserter can run now (an Accessibility-based one answers
    // missingAccessibilityPermission until the process is trusted).
    virtual Task<InsertionAvailability> availability() = 0;

    // Delivers the whole, already prepared text. The text is taken by value:
    // the task is lazy and may start after the caller's string is gone.
    // Errors: blocked (not allowed for this target), strategyUnavailable,
    // failed(code), noFocusedElement, pasteboardUnavailable,
    // pasteboardChangedUnderneath (another process wrote it mid-paste), timedOut.
    // The chain keeps the session's target to itself; each inserter checks
    // the focused field as it runs.
    virtual Task<tl::expected<void, InsertionError>> insert(std::string text) = 0;
};

} // namespace quillotte
