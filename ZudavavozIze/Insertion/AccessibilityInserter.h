#pragma once

#include "DictationCore/Concurrency/Executor.h"
#include "DictationCore/Insertion/TextInserter.h"
#include "Platform/Log/Logger.h"
#include "ZudavavozIze/Insertion/AccessibilityGate.h"

namespace quillotte {

// Writes the text over the focused field's selection (or at its caret)
// through the accessibility interface: no clipboard, no keys. Only one-line
// and multi-line text fields are written; password fields are refused. The
// write counts when the field's value changed; a field that reformats what
// it is given still counts (falling back then would insert the text twice).
// Runs its calls on `work` (the shared pool), synchronously.
class AccessibilityInserter final : public TextInserter {
public:
    AccessibilityInserter(AccessibilityGate gate, Executor& work,
                          InsertionStrategy strategy = InsertionStrategy::accessibilityWrite)
        : gate_(gate), work_(work), strategy_(strategy) {}

    InsertionStrategy strategy() const override { return strategy_; }
    // missingAccessibilityPermission without both grants.
    Task<InsertionAvailability> availability() override;
    // Errors: strategyUnavailable(accessibilityWrite) without the grants or
    // for a focused element that is no text field; noFocusedElement;
    // blocked(secureTextField) for a password field; failed("axSetSelectedText:N")
    // when the application refuses the write; failed("axWriteNotVisible")
    // when the value did not change.
    Task<tl::expected<void, InsertionError>> insert(std::string text) override;

    // The synchronous body of insert, on the calling thread.
    tl::expected<void, InsertionError> write(const std::string& text) const;

private:
    AccessibilityGate gate_;
    Executor& work_;
    InsertionStrategy strategy_;
    platform::Logger log_{"AccessibilityInserter"};
};

} // namespace quillotte
