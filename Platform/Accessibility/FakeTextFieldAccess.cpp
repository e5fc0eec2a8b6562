/*
 * Hands out handles to an in-memory text field and runs a scripted menu action. Each handle shares
 * ownership of the field's state, so changes made through one show in the others and in the test's
 * own pointer. The mutex covers which field has the focus, the trust flag and the menu action, not
 * the contents of a field.
 */
#include "Platform/Accessibility/FakeTextFieldAccess.h"

#include "DictationCore/Text/Utf16.h"

namespace quillotte::platform {
namespace {

class FakeField final : public FocusedTextField {
public:
    explicit FakeField(std::shared_ptr<FakeTextFieldState> state) : s_(std::move(state)) {}

    FieldRole role() override { return s_->closed ? FieldRole::other : s_->role; }
    std::optional<std::string> value() override {
        if (!readable() || s_->role == FieldRole::password) return std::nullopt;
        return s_->value;
    }
    std::optional<TextRange> selectedRange() override {
        if (!readable()) return std::nullopt;
        return s_->selection;
    }
    std::optional<std::string> text(TextRange range) override {
        if (!readable() || range.location < 0 || range.length < 0) return std::nullopt;
        return substringByUtf16Range(s_->value, static_cast<std::size_t>(range.location),
                                     static_cast<std::size_t>(range.length));
    }
    bool select(TextRange range) override {
        if (!readable() || range.location < 0 || range.length < 0) return false;
        // Both ends inside the text and on whole characters.
        if (!substringByUtf16Range(s_->value, static_cast<std::size_t>(range.location),
                                   static_cast<std::size_t>(range.length)))
            return false;
        // Comes after the range check, so a range outside the text is refused even by a field that
        // ignores selections.
        if (s_->ignoresSelect) return true;
        s_->selection = range;
        return true;
    }
    // The checks run in a fixed order: editable, scripted refusal, the beforeWrite hook, then the
    // comparison with what the caller read.
    tl::expected<void, int> replaceSelection(std::string_view text, std::string_view expectedValue,
                                             TextRange expectedSelection) override {
        if (!readable()) return tl::unexpected(errorNumber(TextFieldWriteFailure::notEditable));
        if (s_->refuseWritesWith) return tl::unexpected(*s_->refuseWritesWith);
        // Must run before the comparison, so that an edit made by the hook ends in fieldChanged
        // instead of being overwritten.
        if (s_->beforeWrite) s_->beforeWrite(*s_);
        if (s_->value != expectedValue || s_->selection != expectedSelection)
            return tl::unexpected(errorNumber(TextFieldWriteFailure::fieldChanged));
        // Counts writes that passed the comparison, including those then ignored.
        ++s_->writeCount;
        if (s_->ignoresWrites) return {};
        const std::string written = s_->reformatsTo ? *s_->reformatsTo : std::string(text);
        // The selection is in UTF-16 units but the string is UTF-8, so both ends are converted
        // before the text changes. In "héllo" the selection {1, 1} covers bytes 1 to 3; writing
        // "ab" gives "habllo" with the caret at 1 + 2 = 3.
        const auto begin = byteOffsetFromUtf16Offset(s_->value, static_cast<std::size_t>(s_->selection.location));
        const auto end = byteOffsetFromUtf16Offset(
            s_->value, static_cast<std::size_t>(s_->selection.location + s_->selection.length));
        if (!begin || !end) return tl::unexpected(errorNumber(TextFieldWriteFailure::offsetsOutsideText));
        s_->value = s_->value.substr(0, *begin) + written + s_->value.substr(*end);
        // Measured on what was actually written, so the caret lands after the reformatted text.
        s_->selection = {s_->selection.location + static_cast<std::int64_t>(utf16Length(written)), 0};
        return {};
    }

private:
    bool readable() const { return s_->hasTextInterface && !s_->closed; }

    std::shared_ptr<FakeTextFieldState> s_;
};

} // namespace

bool FakeTextFieldAccess::isTrusted() {
    std::lock_guard lock(mutex_);
    return trusted_;
}

std::unique_ptr<FocusedTextField> FakeTextFieldAccess::focusedField() {
    std::lock_guard lock(mutex_);
    if (!trusted_ || !field_) return nullptr;
    // The handle stays bound to this field when the focus moves on to another.
    return std::make_unique<FakeField>(field_);
}

bool FakeTextFieldAccess::pressMenuItem(std::int32_t processIdentifier, std::string_view menu, std::string_view item) {
    std::function<bool(std::string_view, std::string_view)> action;
    {
        std::lock_guard lock(mutex_);
        if (!trusted_ || !menuAction_) return false;
        // Without a set process, the action serves any application.
        if (menuProcess_ && *menuProcess_ != processIdentifier) return false;
        action = menuAction_;
    }
    // Called on a copy with the mutex released, so the action may itself move the focus or replace
    // the menu action.
    return action(menu, item);
}

void FakeTextFieldAccess::setMenuAction(std::function<bool(std::string_view, std::string_view)> action,
                                        std::optional<std::int32_t> processIdentifier) {
    std::lock_guard lock(mutex_);
    menuAction_ = std::move(action);
    menuProcess_ = processIdentifier;
}

void FakeTextFieldAccess::setTrusted(bool trusted) {
    std::lock_guard lock(mutex_);
    trusted_ = trusted;
}

void FakeTextFieldAccess::focus(std::shared_ptr<FakeTextFieldState> field) {
    std::lock_guard lock(mutex_);
    field_ = std::move(field);
}

std::shared_ptr<FakeTextFieldState> FakeTextFieldAccess::focused() const {
    std::lock_guard lock(mutex_);
    return field_;
}

} // namespace quillotte::platform
