#pragma once

#include "DictationCleanup/Previous/FieldRange.h"
#include "DictationCore/Concurrency/Task.h"

#include <optional>
#include <string>

namespace quillotte {

// The focused text field of the frontmost application, as the commands on
// the last dictation and the sentence join reach it. The application has one
// implementation (Accessibility and synthetic keys); callers hold it by
// reference. Main thread only: the first three requirements answer at once,
// the others may suspend while keys take effect, and a caller awaits each
// before the next.
class PreviousDictationField {
public:
    virtual ~PreviousDictationField() = default;

    // The selection (length 0 for a caret); none without a readable focused
    // field (no trust, no focus, a password field, unreadable range).
    virtual std::optional<FieldRange> selectedRange() = 0;
    // The field's text in that range; none when it cannot be read.
    virtual std::optional<std::string> text(FieldRange range) = 0;
    // Makes the range the selection; true only when the field then reports
    // exactly that range.
    virtual bool select(FieldRange range) = 0;

    // Extends the selection left of the caret by `count` user-perceived
    // characters with Shift+Left Arrow; false, doing nothing, when the count
    // is not positive or keys cannot be sent.
    virtual Task<bool> selectBackward(long count) = 0;
    // The selected text read by whatever means the application has.
    virtual Task<std::optional<std::string>> readSelection() = 0;
    // Right Arrow once: collapses a selection to its right end.
    virtual Task<void> collapseSelection() = 0;
    // Types the text the way a dictation is inserted, over the selection.
    virtual Task<bool> insert(std::string text) = 0;
    // Delete once, removing the selection; false when keys cannot be sent.
    virtual Task<bool> deleteSelection() = 0;
};

} // namespace quillotte
