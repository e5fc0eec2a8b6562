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
    // after the new text. The error is the toolkit's failure, as a number
    // for the log (-1 when the element cannot be edited at all).
    [[nodiscard]] virtual tl::expected<void, int> replaceSelection(std::string_view text) = 0;
};

} // namespace quillotte::platform
