/*
 * Keeps and tests the state behind undo. A new dictation replaces the record and clears the
 * reversal, an edit by voice sets a reversal of its own, and spending that edit leaves a marker
 * that isFresh and pendingSelectionChange both turn down.
 */
#include "DictationCleanup/Previous/PreviousDictationMemory.h"

namespace quillotte {

bool PreviousDictationMemory::isFresh(Date now, const std::optional<std::string>& bundleID) const {
    if (!reversal) return false;
    // These two carry no time of their own, so the age and application of `record` decide; without
    // a record they cannot be undone.
    if (reversal->is<Reversal::Reinsert>() || reversal->is<Reversal::RestoreText>())
        return record && isFreshFor(record->bundleID, record->time, now, bundleID);
    if (const auto* c = reversal->getIf<Reversal::SelectionChanged>()) return c->change.isFresh(now, bundleID);
    return false;
}

std::optional<std::pair<std::string, std::string>> PreviousDictationMemory::pendingSelectionChange(
    Date now, const std::optional<std::string>& bundleID) const {
    if (!reversal) return std::nullopt;
    const auto* c = reversal->getIf<Reversal::SelectionChanged>();
    if (!c || c->change.kind != SelectionChange::Kind::replacement || !c->change.isFresh(now, bundleID))
        return std::nullopt;
    return std::pair{c->change.original, c->change.changed};
}

void PreviousDictationMemory::rememberDictation(LastDictationRecord newRecord) {
    record = std::move(newRecord);
    reversal.reset();
}

void PreviousDictationMemory::rememberSelectionChange(SelectionChange change) {
    reversal = Reversal::selectionChange(std::move(change));
}

void PreviousDictationMemory::spendSelectionChange(Date now) {
    if (!reversal) return;
    // The identifier is copied into the argument before the assignment destroys the change that
    // `c` points into.
    if (const auto* c = reversal->getIf<Reversal::SelectionChanged>()) reversal = Reversal::spent(c->change.bundleID, now);
}

} // namespace quillotte
