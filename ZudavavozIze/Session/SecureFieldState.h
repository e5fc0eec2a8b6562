#pragma once

namespace quillotte {

// Whether what is typed now could land in a password field: secure input is
// on for the whole desktop, or the focused field itself is a secret one.
struct SecureFieldState {
    bool secureInputOn = false;
    bool focusedFieldIsSecure = false;
};

} // namespace quillotte
