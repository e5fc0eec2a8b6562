#pragma once

#include "Platform/Accessibility/TextFieldAccess.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace quillotte::platform {

// One in-memory text field, which the fake accessibility interface hands out
// while it is focused. Knobs describe fields that misbehave: one that
// refuses writes, one that reformats what it is given, one that ignores a
// selection it is asked for.
class FakeTextFieldState {
public:
    FieldRole role = FieldRole::textField;
    // UTF-8 text and a UTF-16 selection.
    std::string value;
    TextRange selection;
    bool hasTextInterface = true;
    // replaceSelection fails with this number.
    std::optional<int> refuseWritesWith;
    // replaceSelection reports success and changes nothing.
    bool ignoresWrites = false;
    // replaceSelection writes this instead of the text it was given.
    std::optional<std::string> reformatsTo;
    // select() reports success and keeps the old selection.
    bool ignoresSelect = false;
    // Runs as a write begins, before the field compares itself with what
    // the writer read: the user typing in the meantime.
    std::function<void(FakeTextFieldState&)> beforeWrite;
    // Its window went away: the fields handed out for it answer none or false.
    bool closed = false;
    int writeCount = 0;
};

class FakeTextFieldAccess final : public TextFieldAccess {
public:
    bool isTrusted() override;
    std::unique_ptr<FocusedTextField> focusedField() override;
    bool pressMenuItem(std::int32_t processIdentifier, std::string_view menu, std::string_view item) override;
    // What pressing a menu item does; none: the application has no menu bar.
    // With a process, only that application has the menu.
    void setMenuAction(std::function<bool(std::string_view menu, std::string_view item)> action,
                       std::optional<std::int32_t> processIdentifier = std::nullopt);

    void setTrusted(bool trusted);
    // The field that has the focus; null: nothing has.
    void focus(std::shared_ptr<FakeTextFieldState> field);
    std::shared_ptr<FakeTextFieldState> focused() const;

private:
    mutable std::mutex mutex_;
    bool trusted_ = true;
    std::shared_ptr<FakeTextFieldState> field_;
    std::function<bool(std::string_view, std::string_view)> menuAction_;
    std::optional<std::int32_t> menuProcess_;
};

} // namespace quillotte::platform
