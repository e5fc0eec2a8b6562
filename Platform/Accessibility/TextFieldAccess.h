#pragma once

#include "Platform/Accessibility/FocusedTextField.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace quillotte::platform {

// The desktop's accessibility interface as the inserters, the selection
// reader and the previous-dictation field use it. Callable from any thread.
// AT-SPI has no copy of an attribute by name, so there are no element and
// string attribute readers: typed calls (focus, role, text) stand for them.
class TextFieldAccess {
public:
    virtual ~TextFieldAccess() = default;

    // Trust: the accessibility bus is there and switched on, so other
    // applications expose their fields to us.
    virtual bool isTrusted() = 0;
    // The element with the keyboard focus in the active window; none when
    // there is none or the interface cannot be reached.
    virtual std::unique_ptr<FocusedTextField> focusedField() = 0;
    // The focused element's role as the desktop last told it, without asking
    // any application; none while it is not known. Never blocks: this is
    // what the main executor may ask.
    virtual std::optional<FieldRole> knownFocusedFieldRole() { return std::nullopt; }
    // Presses the item titled `item` in the menu titled `menu` of the menu
    // bar of the application with that process (titles compared ignoring
    // case). False when there is no such item or it refused.
    virtual bool pressMenuItem(std::int32_t processIdentifier, std::string_view menu, std::string_view item) = 0;
};

} // namespace quillotte::platform
