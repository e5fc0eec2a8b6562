#pragma once

#include "Platform/Accessibility/TextFieldAccess.h"
#include "Platform/Input/KeyboardAccess.h"

#include <memory>

namespace quillotte {

// The two grants every read or write of another application's field needs:
// the keyboard may be watched (listen access) and the accessibility
// interface is on (trust). Asking never prompts. The two services outlive
// the gate; callable from any thread.
class AccessibilityGate {
public:
    AccessibilityGate(platform::TextFieldAccess& accessibility, platform::KeyboardAccess& keyboard)
        : accessibility_(accessibility), keyboard_(keyboard) {}

    bool isGranted() const { return keyboard_.listenAccess().isGranted() && accessibility_.isTrusted(); }
    // The focused element, under the gate; none without the grants.
    std::unique_ptr<platform::FocusedTextField> focusedField() const {
        if (!isGranted()) return nullptr;
        return accessibility_.focusedField();
    }
    // Presses a menu bar item of the application, under the gate.
    bool pressMenuItem(std::int32_t processIdentifier, std::string_view menu, std::string_view item) const {
        return isGranted() && accessibility_.pressMenuItem(processIdentifier, menu, item);
    }
    // Whether the focused element is a password field; false without the
    // grants or without a focused element. Answered from what the desktop
    // last told of the focus where it can, without asking the application.
    bool focusedFieldIsPassword() const {
        if (!isGranted()) return false;
        if (const auto known = accessibility_.knownFocusedFieldRole()) return *known == platform::FieldRole::password;
        const auto field = accessibility_.focusedField();
        return field && field->role() == platform::FieldRole::password;
    }

private:
    platform::TextFieldAccess& accessibility_;
    platform::KeyboardAccess& keyboard_;
};

} // namespace quillotte
