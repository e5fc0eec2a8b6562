#pragma once

#include "Platform/Accessibility/TextFieldAccess.h"

#include <memory>

namespace quillotte::platform {

// The focused text field over AT-SPI 2 (libatspi), for writing and
// selecting (AtspiAccessibility serves the caret-context reads). Trust is the
// accessibility bus's IsEnabled switch. The focused element is the one the
// focus events last named (AtspiThread); without one, it is found by walking
// the applications on the bus: the focused descendant of an active window,
// else the first focused element anywhere.
//
// Toolkits disagree on text units: Qt counts offsets in UTF-16 units, GTK
// and the others in code points (the application's toolkit name tells;
// AtspiSupport.h).
// Fields convert so that callers always speak UTF-16. A write replaces the
// whole value, and the caret is set from how much the field actually grew,
// counted in the field's own units.
//
// libatspi is not thread-safe: every call, of this object and of the fields
// it hands out, runs on the accessibility thread (AtspiThread.h) while the
// caller waits, and sets its own messaging time-out (2 s). Callable from any
// thread but the main executor's, which must not wait on other applications;
// there, ask knownFocusedFieldRole(). Our own process is skipped (its bridge
// answers from the main loop, which the caller may be blocking). An
// application's cache is dropped before the search walks it.
//
// A write replaces the whole value and then puts the caret after the new
// text; a caret that will not move (GTK puts it at 0 with the new value) is
// tried twice, and then the old value is put back and the write fails with
// TextFieldWriteFailure::caretNotMoved, so that a fallback does not insert
// the text twice.
class AtspiTextFieldAccess final : public TextFieldAccess {
public:
    // None when libatspi cannot start (no session bus).
    static std::unique_ptr<AtspiTextFieldAccess> create();
    ~AtspiTextFieldAccess() override;

    bool isTrusted() override;
    std::unique_ptr<FocusedTextField> focusedField() override;
    std::optional<FieldRole> knownFocusedFieldRole() override;
    // The menu bar is found below the application's windows, the menu's
    // title on its item, and the item among the menu's descendants; the
    // item's first action ("press"/"click") is done.
    bool pressMenuItem(std::int32_t processIdentifier, std::string_view menu, std::string_view item) override;

private:
    AtspiTextFieldAccess() = default;
    static std::unique_ptr<FocusedTextField> focusedFieldLocked();
};

} // namespace quillotte::platform
