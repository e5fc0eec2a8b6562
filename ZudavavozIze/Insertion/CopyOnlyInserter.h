#pragma once

#include "DictationCore/Concurrency/Executor.h"
#include "DictationCore/Insertion/TextInserter.h"
#include "Platform/Pasteboard/Pasteboard.h"

namespace quillotte {

// The chain's last resort: leaves the text on the clipboard as ordinary
// copied text (no markers, nothing restored) for the user to paste. Always
// available. The clipboard is touched on the main executor; the pasteboard
// and the executor outlive the inserter.
class CopyOnlyInserter final : public TextInserter {
public:
    CopyOnlyInserter(platform::Pasteboard& pasteboard, Executor& main,
                     InsertionStrategy strategy = InsertionStrategy::copyOnly)
        : pasteboard_(pasteboard), main_(main), strategy_(strategy) {}

    InsertionStrategy strategy() const override { return strategy_; }
    Task<InsertionAvailability> availability() override;
    // Errors: pasteboardUnavailable when the clipboard refuses the text.
    Task<tl::expected<void, InsertionError>> insert(std::string text) override;

private:
    platform::Pasteboard& pasteboard_;
    Executor& main_;
    InsertionStrategy strategy_;
};

} // namespace quillotte
