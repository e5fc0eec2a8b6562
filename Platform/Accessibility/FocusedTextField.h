#pragma once

#include "Platform/Accessibility/AccessibilityElement.h"

#include <optional>
#include <string>
#include <string_view>

#include <tl/expected.hpp>

namespace quillotte::platform {

// What kind of element has the keyboard focus.
enum class FieldRole {
    textField, // a one-line entry
    textArea,  // a multi-line text
    password,  // a password entry: never read, never written
    other,     // web content, groups, custom views
};

// What a write fails with when the toolkit gives no error number of its own
// (its D-Bus error codes are positive).
enum class TextFieldWriteFailure : int {
    notEditable = -1,        // no editable text, or no selection or caret to write at
    offsetsOutsideText = -2, // the selection does not fall inside the text
    refused = -3,            // the toolkit declined the write without an error
    errorWithoutCode = -4,   // the toolkit's error carried no code
    caretNotMoved = -5,      // the caret stayed put; the old text was put back
    fieldChanged = -6,       // the field no longer held what the caller read: nothing was written
};
constexpr int errorNumber(TextFieldWriteFailure failure) { return static_cast<int>(failure); }

// The element that had the keyboard focus when it was found, reached through
// the accessibility interface. Offsets are UTF-16 code units, whatever the
// toolkit speaks. Each call asks the application again; a field that went
// away answers none or false. Use from one thread at a time.
class FocusedTextField {
public:
    virtual ~FocusedTextField() = default;

    virtual FieldRole role() = 0;
    // The whole text; none when the element has no text interface. Never
    // read for a password field.
    virtual std::optional<std::string> value() = 0;
    // The selection, or the caret as a range of length 0.
    virtual std::optional<TextRange> selectedRange() = 0;
    virtual std::optional<std::string> text(TextRange range) = 0;
    // Sets the selection (length 0: moves the caret); false when refused.
    virtual bool select(TextRange range) = 0;
    // Replaces the selection (or inserts at the caret) and leaves the caret
    // after the new text, only while the field still holds `expectedValue`
    // with the selection `expectedSelection` (what the caller read before):
    // a field that moved on since (the user typed, pressed Return, moved the
    // caret) is not written, and the error is fieldChanged. The error is a
    // number for the log: the toolkit's own error code, or a
    // TextFieldWriteFailure.
    [[nodiscard]] virtual tl::expected<void, int>
    replaceSelection(std::string_view text, std::string_view expectedValue, TextRange expectedSelection) = 0;
};

} // namespace quillotte::platform
