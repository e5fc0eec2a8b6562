#pragma once

#include "DictationCleanup/Previous/PreviousDictationField.h"
#include "DictationCore/Concurrency/ContinuousClock.h"
#include "DictationCore/Concurrency/Executor.h"
#include "DictationCore/Support/Duration.h"
#include "Platform/Input/KeyPoster.h"
#include "ZudavavozIze/Insertion/AccessibilityGate.h"
#include "ZudavavozIze/Selection/SelectionReading.h"

#include <functional>

namespace quillotte {

// The field that holds the last dictation, for the spoken commands on it:
// ranges and text through accessibility (never of a password field),
// selecting backwards, collapsing and deleting with synthetic keys, each
// key-driven step waiting `keySettle` after its last key so the field has
// caught up (the wait ignores cancellation). Main executor.
class SystemPreviousDictationField final : public PreviousDictationField {
public:
    // Inserts through the session (the insertion chain); true when a
    // strategy other than copy only took the text.
    using Insert = std::function<Task<bool>(std::string)>;

    struct Services {
        AccessibilityGate gate;
        platform::KeyPoster& keys;
        SelectionReading& reader;
        Executor& main;
        ContinuousClock& clock;
    };

    SystemPreviousDictationField(Services services, Insert insert, Duration keySettle = milliseconds(120))
        : s_(services), insert_(std::move(insert)), keySettle_(keySettle) {}

    std::optional<FieldRange> selectedRange() override;
    std::optional<std::string> text(FieldRange range) override;
    bool select(FieldRange range) override;
    Task<bool> selectBackward(long count) override;
    Task<std::optional<std::string>> readSelection() override;
    // Presses Right Arrow once, collapsing a selection to its end.
    Task<void> settle();
    // The interface's name for `settle`.
    Task<void> collapseSelection() override { return settle(); }
    Task<bool> insert(std::string text) override;
    Task<bool> deleteSelection() override;

private:
    std::unique_ptr<platform::FocusedTextField> field() const;
    bool canPost();
    bool tap(platform::NamedKey key);

    Services s_;
    Insert insert_;
    Duration keySettle_;
};

} // namespace quillotte
