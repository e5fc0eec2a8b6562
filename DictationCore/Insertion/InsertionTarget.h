#pragma once

#include "DictationCore/Text/CanonicalEquality.h"

#include <optional>
#include <string>

namespace quillotte {

// What is known about the field that will receive the text.
struct InsertionTarget {
    // The frontmost application's identifier (on Linux the desktop-entry id,
    // else the lower-cased WM_CLASS).
    std::optional<std::string> bundleIdentifier;
    // Some process holds secure keyboard input.
    bool isSecureInputActive = false;
    // The focused element is a secure (password) text field.
    bool isSecureTextField = false;

    friend bool operator==(const InsertionTarget& a, const InsertionTarget& b) {
        return canonicallyEqualOptional(a.bundleIdentifier, b.bundleIdentifier) &&
               a.isSecureInputActive == b.isSecureInputActive && a.isSecureTextField == b.isSecureTextField;
    }
};

} // namespace quillotte
