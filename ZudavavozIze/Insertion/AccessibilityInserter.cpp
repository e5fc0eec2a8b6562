#include "ZudavavozIze/Insertion/AccessibilityInserter.h"

#include "DictationCore/Concurrency/Hop.h"
#include "DictationCore/Text/Graphemes.h"
#include "DictationCore/Text/Utf16.h"
#include "ZudavavozIze/Insertion/SecureInput.h"

#include <fmt/format.h>

namespace quillotte {

Task<InsertionAvailability> AccessibilityInserter::availability() {
    co_await hop(work_);
    if (gate_.isGranted()) co_return InsertionAvailability::available();
    co_return InsertionAvailability::missingAccessibilityPermission();
}

Task<tl::expected<void, InsertionError>> AccessibilityInserter::insert(std::string text) {
    co_await hop(work_);
    co_return write(text);
}

tl::expected<void, InsertionError> AccessibilityInserter::write(const std::string& text) const {
    if (SecureInput::isEnabled())
        return tl::unexpected(InsertionError::blocked(BlockedInsertionReason::secureInputActive(SecureInput::ownerName())));
    if (!gate_.isGranted()) return tl::unexpected(InsertionError::strategyUnavailable(strategy_));
    const auto field = gate_.focusedField();
    if (!field) return tl::unexpected(InsertionError::noFocusedElement());
    const platform::FieldRole role = field->role();
    if (role == platform::FieldRole::password)
        return tl::unexpected(InsertionError::blocked(BlockedInsertionReason::secureTextField()));
    if (role != platform::FieldRole::textField && role != platform::FieldRole::textArea)
        return tl::unexpected(InsertionError::strategyUnavailable(strategy_));

    // Compared before and after: a value that merely contains the text
    // (because it was there already) proves nothing, and would report words
    // that never went in as inserted; a field that reformats them would get
    // them twice from the paste tried next.
    const std::optional<std::string> before = field->value();
    const std::optional<platform::TextRange> selectionBefore = field->selectedRange();
    // Unreadable, a write could not be told from a failed one, and the paste tried after it would type the words twice.
    if (!before || !selectionBefore) return tl::unexpected(InsertionError::strategyUnavailable(strategy_));
    // The field writes only while it is as read here: the text goes in at the
    // caret as it is now, and typing that landed meanwhile is never lost.
    if (auto written = field->replaceSelection(text, *before, *selectionBefore); !written) {
        log_.debug("set selected text failed with %{public}d", written.error());
        return tl::unexpected(InsertionError::failed(fmt::format("axSetSelectedText:{}", written.error())));
    }
    const std::optional<std::string> after = field->value();
    const std::optional<platform::TextRange> selectionAfter = field->selectedRange();
    // A selection replaced by the very same text leaves the value as it was
    // but moves the caret past it.
    const bool changed = (after && (!before || *after != *before)) ||
                         (selectionAfter && selectionBefore && *selectionAfter != *selectionBefore);
    if (!changed && !text.empty()) return tl::unexpected(InsertionError::failed("axWriteNotVisible"));
    log_.debug("inserted %{public}ld characters through Accessibility", static_cast<long>(characterCount(text)));
    return {};
}

} // namespace quillotte
