#pragma once

#include "Platform/Pasteboard/Pasteboard.h"

#include <functional>

namespace quillotte::platform {

// An in-memory clipboard for tests, with knobs for the world outside: another
// application copying, a clipboard that refuses writes, a delay before a
// write shows. Every change and fetch is reported to the activity observers
// at once; a hidden write showing is not.
class FakePasteboard final : public Pasteboard {
public:
    std::int64_t changeCount() override;
    std::vector<PasteboardItem> items() override;
    std::optional<std::string> string() override;
    void clearContents() override;
    [[nodiscard]] bool writeItems(const std::vector<PasteboardItem>& items) override;
    std::int64_t fetchCount() override { return fetches_; }
    std::int64_t pasteCount() override { return pastes_; }
    std::optional<std::string> primarySelectionText() override { return primary_; }
    [[nodiscard]] bool writePrimarySelection(const std::string& text) override;
    std::int64_t primarySelectionFetchCount() override { return primaryOwned_ ? primaryFetches_ : 0; }
    void replaceOwnPrimarySelection(const std::optional<std::string>& text) override;

    // Another application fetches what we wrote (the target of a paste).
    void fetchFromElsewhere();
    // An application without the keyboard focus (a clipboard manager) reads
    // what we wrote: a fetch, no paste.
    void readInTheBackground();

    // Another application copies (the count moves).
    void copyFromElsewhere(std::vector<PasteboardItem> items);
    // Another application highlights text (the PRIMARY selection is no
    // longer ours).
    void setPrimarySelection(std::optional<std::string> text);
    // Another application fetches the PRIMARY selection we wrote.
    void fetchPrimaryFromElsewhere();
    bool ownsPrimarySelection() const { return primaryOwned_; }
    // Writes answer false from now on.
    void refuseWrites(bool refuse) { refuseWrites_ = refuse; }
    // A write stays invisible to string() for this many reads (a clipboard
    // that has not settled yet); -1: forever.
    void hideWritesForReads(int reads) { hiddenReads_ = reads; }
    // The hidden write shows now, and the clipboard tells of it (as a real
    // one does when the write it took a moment over is done).
    void showHiddenWrite();
    // Called at every changeCount() read, after the count is taken: lets a
    // test change the clipboard "while" an inserter waits.
    void onChangeCountRead(std::function<void(FakePasteboard&)> hook) { hook_ = std::move(hook); }

    const std::vector<PasteboardItem>& contents() const { return items_; }
    int writeCount() const { return writes_; }

private:
    std::vector<PasteboardItem> items_;
    std::optional<std::string> primary_;
    bool primaryOwned_ = false;
    std::int64_t primaryFetches_ = 0;
    std::int64_t count_ = 0;
    int writes_ = 0;
    std::int64_t fetches_ = 0;
    std::int64_t pastes_ = 0;
    bool refuseWrites_ = false;
    int hiddenReads_ = 0;
    int hiddenLeft_ = 0;
    std::function<void(FakePasteboard&)> hook_;
};

} // namespace quillotte::platform
