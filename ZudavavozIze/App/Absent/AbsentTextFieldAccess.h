#pragma once

#include "Platform/Accessibility/TextFieldAccess.h"

namespace quillotte {

// The accessibility interface of a session without an accessibility bus:
// never trusted, no focused field.
class AbsentTextFieldAccess final : public platform::TextFieldAccess {
public:
    bool isTrusted() override { return false; }
    std::unique_ptr<platform::FocusedTextField> focusedField() override { return nullptr; }
    bool pressMenuItem(std::int32_t, std::string_view, std::string_view) override { return false; }
};

} // namespace quillotte
