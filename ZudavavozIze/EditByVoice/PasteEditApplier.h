#pragma once

#include "DictationCore/Concurrency/ContinuousClock.h"
#include "DictationCore/Concurrency/Executor.h"
#include "DictationCore/Insertion/TextInserter.h"
#include "Platform/Input/KeyPoster.h"
#include "ZudavavozIze/EditByVoice/EditApplying.h"

#include <memory>

namespace quillotte {

// Carries out an edit in the focused field as the keyboard would: the paste
// inserter over the selection, Backspace to remove it, Ctrl+Z to take the
// last change back. Keys go out only once the user's own modifiers are up
// (the chord is often let go one key at a time), so that Backspace is never
// read as Ctrl+Backspace. Keys are posted on `work`.
class PasteEditApplier final : public EditApplying {
public:
    struct Services {
        std::shared_ptr<TextInserter> inserter;
        // Where a replacement that could not be pasted is left for the user.
        std::shared_ptr<TextInserter> clipboard;
        platform::KeyPoster& keys;
        Executor& work;
        ContinuousClock& clock;
    };

    explicit PasteEditApplier(Services services) : s_(std::move(services)) {}

    // The inserter's outcome. When it failed for any reason but a refused
    // field (blocked), the text is put on the clipboard for the user.
    Task<tl::expected<void, InsertionError>> paste(std::string text) override;
    // failed("deleteNotPosted") without the right to post keys, while a
    // modifier stays held, or when a key could not be posted.
    Task<tl::expected<void, InsertionError>> deleteSelection() override;
    // False without the right to post keys (nothing is posted), without a
    // key for "z", while a modifier stays held, or when a key failed.
    Task<bool> undoLastEdit() override;

private:
    Services s_;
};

} // namespace quillotte
