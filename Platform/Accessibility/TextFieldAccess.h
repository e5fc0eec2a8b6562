#pragma once

#include "Platform/Accessibility/FocusedTextField.h"

#include <memory>

namespace quillotte::platform {

// The desktop's accessibility interface as the inserters, the selection
// reader and the previous-dictation field use it. Callable from any thread.
class TextFieldAccess {
public:
    virtual ~TextFieldAccess() = default;

    // Trust: the accessibility bus is there and switched on, so other
    // applications expose their fields to us.
    virtual bool isTrusted() = 0;
    // The element with the keyboard focus in the active window; none when
    // there is none or the interface cannot be reached.
    virtual std::unique_ptr<FocusedTextField> focusedField() = 0;
};

} // namespace quillotte::platform
