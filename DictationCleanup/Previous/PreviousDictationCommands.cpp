/*
 * Carries out spoken commands that act on the last dictation: undoing it, capitalising its last
 * word or deleting it. The caller passes in a PreviousDictationMemory and gets back an outcome,
 * which after a successful edit carries the memory for the next command. Before an edit, the text
 * to be replaced must be selected or found before the caret; a mismatch ends in a refusal. perform
 * hands undo commands to undo, which turns the stored reversal into an UndoStep that execute
 * applies. The coroutines own their arguments except field, a reference that must outlive the
 * task.
 */
#include "DictationCleanup/Previous/PreviousDictationCommands.h"

#include "DictationCleanup/Text/CleanupText.h"
#include "DictationCore/Apps/InsertionDenyList.h"
#include "DictationCore/Personalization/EditWatchPolicy.h"
#include "DictationCore/Text/CanonicalEquality.h"
#include "DictationCore/Text/CharacterProperties.h"
#include "DictationCore/Text/Graphemes.h"
#include "DictationCore/Text/Utf16.h"

#include <vector>

namespace quillotte {
namespace {

using Message = PreviousDictationCommands::Message;
using Reversal = PreviousDictationMemory::Reversal;

// One undo as a replacement: `changed` is what the field should hold now, `old` is what takes its
// place, and `after` is the memory that holds once the edit has succeeded.
struct UndoStep {
    std::string old;      // put back; empty means delete
    std::string changed;  // must be selected or stand before the caret; empty means nothing
    PreviousDictationMemory after;
    std::string_view notFound;
    bool readsSelectionWithKeys = false;
};

bool isFresh(const LastDictationRecord& record, Date now, const std::optional<std::string>& bundleID) {
    return isFreshFor(record.bundleID, record.time, now, bundleID);
}

PreviousDictationOutcome refused(std::string_view message) { return PreviousDictationOutcome::refused(std::string(message)); }

Task<PreviousDictationOutcome> execute(UndoStep step, PreviousDictationField& field,
                                       std::optional<std::string> selectedText) {
    // Text supplied by the caller wins and the field is not asked. Otherwise null means the
    // selection could not be read, while an empty string means a bare caret; the checks below
    // treat the two differently.
    std::optional<std::string> selection = std::move(selectedText);
    if (!selection) {
        const std::optional<FieldRange> range = field.selectedRange();
        std::optional<std::string> read;
        if (range && range->length == 0) {
            read = std::string();
        } else if (range) {
            read = field.text(*range);
        }
        if (read) {
            selection = std::move(read);
        } else if (step.readsSelectionWithKeys && !step.changed.empty()) {
            // Reached when the field gave no range or no text for it. It is skipped when `changed`
            // is empty, because then there is no text to compare with.
            std::optional<std::string> viaKeys = co_await field.readSelection();
            selection = std::move(viaKeys);
        }
    }
    // With nothing to replace, `old` goes in at the caret, so a selection known to hold text is
    // refused; the insert would overwrite it.
    if (step.changed.empty()) {
        if (selection && !selection->empty()) co_return refused(step.notFound);
    } else if (!selection || !canonicallyEqual(*selection, step.changed)) {
        // Some other text is selected, so the step does not apply. An empty or unreadable
        // selection goes on to the search before the caret.
        if (selection && !selection->empty()) co_return refused(step.notFound);
        const bool selected = co_await PreviousDictationCommands::selectBeforeCaret(step.changed, field);
        if (!selected) co_return refused(step.notFound);
    }
    bool edited = false;
    if (!step.old.empty()) {
        edited = co_await field.insert(step.old);
    } else {
        edited = co_await field.deleteSelection();
    }
    if (!edited) co_return refused(Message::notAvailable);
    // `after` leaves only here, once the edit has gone through; the refusals above return a
    // message alone.
    co_return PreviousDictationOutcome::done(std::string(Message::undone), std::move(step.after));
}

} // namespace

// The flags are tested first and block whatever the app is. Without a bundle ID, the last check
// cannot block.
bool PreviousDictationCommands::isBlockedField(bool secureInputActive, bool secureTextField,
                                               const std::optional<std::string>& bundleID, bool blocksInsertion) {
    if (secureInputActive || secureTextField || blocksInsertion) return true;
    if (InsertionDenyList::contains(bundleID ? std::optional<std::string_view>(*bundleID) : std::nullopt)) return true;
    return bundleID && EditWatchPolicy::excludedBundleIDs().contains(*bundleID);
}

// Walks back word by word until one holds a letter, so trailing punctuation is passed over. In
// "see you monday ..." the first pass finds "..." without a letter, the second finds "monday", and
// the result is "see you Monday ...". Text without letters comes back unchanged.
std::string PreviousDictationCommands::capitalisingLastWord(std::string_view text) {
    if (text.empty()) return std::string(text);
    const std::vector<ByteRange> chars = characterRanges(text);
    std::size_t end = chars.size();  // character index, exclusive
    while (true) {
        while (end > 0 && isWhiteSpace(chars[end - 1].of(text))) --end;
        if (end == 0) return std::string(text);
        std::size_t start = end;
        while (start > 0 && !isWhiteSpace(chars[start - 1].of(text))) --start;
        // Indices count characters, but substr needs bytes, so the word's bounds are taken from
        // the character ranges.
        const std::size_t from = chars[start].begin;
        const std::size_t to = chars[end - 1].end;
        const std::string_view word = text.substr(from, to - from);
        bool hasLetter = false;
        for (std::size_t k = start; k < end; ++k) hasLetter = hasLetter || isLetter(chars[k].of(text));
        if (hasLetter)
            return std::string(text.substr(0, from)) + CleanupText::capitalisingFirstLetter(word) +
                   std::string(text.substr(to));
        if (start == 0) return std::string(text);
        // Moves the end to the start of the rejected word, so each pass has fewer characters left
        // and the loop ends.
        end = start;
    }
}

// Selects `text` only if it stands directly before the caret. A readable field is decided by its
// range; keys are the fallback when the range, its text or the selecting is unavailable.
Task<bool> PreviousDictationCommands::selectBeforeCaret(std::string text, PreviousDictationField& field) {
    if (text.empty()) co_return false;
    const std::size_t n = utf16Length(text);
    bool tryKeys = false;
    if (const std::optional<FieldRange> range = field.selectedRange()) {
        if (range->length != 0) co_return false;
        // Fewer units before the caret than the text has means it cannot stand there; this also
        // keeps the subtraction below from wrapping. With the caret at 12 and a text of 5 units,
        // units 7 to 12 are compared.
        if (range->location < 0 || static_cast<std::size_t>(range->location) < n) co_return false;
        const std::size_t start = static_cast<std::size_t>(range->location) - n;
        const std::optional<std::string> standing = field.text(FieldRange::units(start, n));
        if (!standing) {
            tryKeys = true;
        } else if (!canonicallyEqual(*standing, text)) {
            co_return false;
        } else if (field.select(FieldRange::units(start, n))) {
            co_return true;
        } else {
            tryKeys = true;
        }
    } else {
        tryKeys = true;
    }
    if (!tryKeys) co_return false;
    // Key steps go by character, not by UTF-16 unit: an emoji of two units is one step.
    const bool extended = co_await field.selectBackward(static_cast<long>(characterCount(text)));
    if (!extended) co_return false;
    const std::optional<std::string> read = co_await field.readSelection();
    if (read && canonicallyEqual(*read, text)) co_return true;
    // The keys selected something else or it could not be read, so the selection is dropped;
    // otherwise the user's next typing would replace it.
    co_await field.collapseSelection();
    co_return false;
}

Task<PreviousDictationOutcome> PreviousDictationCommands::perform(StandaloneCommand command,
                                                                  PreviousDictationMemory memory, Date now,
                                                                  std::optional<std::string> bundleID, bool isBlocked,
                                                                  PreviousDictationField& field) {
    if (command == StandaloneCommand::undo) {
        // Passing no selected text makes undo answer a stale memory with typeTheWords, as the
        // check below does for the other commands.
        PreviousDictationOutcome outcome =
            co_await undo(std::move(memory), now, std::move(bundleID), isBlocked, field, std::nullopt);
        co_return outcome;
    }
    // Tested before isBlocked, so a command with no fresh dictation is treated as ordinary words
    // even in a blocked field.
    if (!memory.record || !isFresh(*memory.record, now, bundleID)) co_return PreviousDictationOutcome::typeTheWords();
    if (isBlocked) co_return refused(Message::notAvailable);
    const LastDictationRecord r = *memory.record;
    if (r.isTombstone) co_return refused(Message::notFound);

    if (command == StandaloneCommand::capitaliseThat) {
        const std::string capitalised = capitalisingLastWord(r.text);
        const bool selected = co_await selectBeforeCaret(r.text, field);
        if (!selected) co_return refused(Message::notFound);
        const bool inserted = co_await field.insert(capitalised);
        if (!inserted) co_return refused(Message::notAvailable);
        LastDictationRecord changed = r;
        changed.text = capitalised;
        changed.time = now;
        // The record now holds the capitalised text, so a later command looks for what really
        // stands in the field; the reversal keeps the record from before.
        co_return PreviousDictationOutcome::done(
            std::string(Message::capitalised),
            PreviousDictationMemory{std::move(changed), Reversal::restoreText(r.text, capitalised, r)});
    }

    const bool selected = co_await selectBeforeCaret(r.text, field);
    if (!selected) co_return refused(Message::notFound);
    bool edited = false;
    if (r.replacedBefore) {
        edited = co_await field.insert(*r.replacedBefore);
    } else {
        edited = co_await field.deleteSelection();
    }
    if (!edited) co_return refused(Message::notAvailable);
    // The record stays, marked as deleted and with a new time, so that undo can still bring the
    // text back while a second delete is refused.
    LastDictationRecord tombstone = r;
    tombstone.isTombstone = true;
    tombstone.time = now;
    co_return PreviousDictationOutcome::done(std::string(Message::deleted),
                                             PreviousDictationMemory{std::move(tombstone), Reversal::reinsert(r.text, r)});
}

Task<PreviousDictationOutcome> PreviousDictationCommands::undo(PreviousDictationMemory memory, Date now,
                                                               std::optional<std::string> bundleID, bool isBlocked,
                                                               PreviousDictationField& field,
                                                               std::optional<std::string> selectedText) {
    // These point into `memory`, which must therefore not be moved or changed while they are in
    // use.
    const std::optional<Reversal>& reversal = memory.reversal;
    const Reversal::Spent* spent = reversal ? reversal->getIf<Reversal::Spent>() : nullptr;
    const Reversal::SelectionChanged* change = reversal ? reversal->getIf<Reversal::SelectionChanged>() : nullptr;

    // A fresh spent undo stops here. Falling through would let a repeated undo take back the
    // recorded dictation as well.
    if (spent && isFreshFor(spent->bundleID, spent->time, now, bundleID))
        co_return refused(isBlocked ? Message::notAvailable : Message::nothingToUndo);

    if (change && change->change.isFresh(now, bundleID)) {
        if (isBlocked) co_return refused(Message::notAvailable);
        // The record is kept as it was, and the reversal becomes spent as of now, so the same
        // change is not undone twice.
        UndoStep step{change->change.original, change->change.changed,
                      PreviousDictationMemory{memory.record, Reversal::spent(change->change.bundleID, now)},
                      Message::nothingToUndo, true};
        PreviousDictationOutcome outcome = co_await execute(std::move(step), field, std::move(selectedText));
        co_return outcome;
    }

    if (!memory.record || !isFresh(*memory.record, now, bundleID)) {
        if (selectedText) co_return refused(Message::nothingToUndo);
        co_return PreviousDictationOutcome::typeTheWords();
    }
    if (isBlocked) co_return refused(Message::notAvailable);
    const std::string_view notFound = selectedText ? Message::nothingToUndo : Message::notFound;
    const LastDictationRecord r = *memory.record;

    UndoStep step;
    step.notFound = notFound;
    // Say "hello" replaced "hi" and was then deleted. Undo finds "hi", puts "hello" back and
    // clears the reversal, so a further undo takes the last branch and swaps "hello" for "hi"
    // again.
    if (const auto* reinsert = reversal ? reversal->getIf<Reversal::Reinsert>() : nullptr) {
        step.old = reinsert->text;
        step.changed = reinsert->restoring.replacedBefore.value_or("");
        step.after = PreviousDictationMemory{reinsert->restoring, std::nullopt};
    } else if (const auto* restore = reversal ? reversal->getIf<Reversal::RestoreText>() : nullptr) {
        step.old = restore->from;
        step.changed = restore->to;
        step.after = PreviousDictationMemory{restore->restoring, std::nullopt};
    } else {
        // Nothing newer to reverse: the dictation itself is taken back.
        if (r.isTombstone) co_return refused(notFound);
        LastDictationRecord tombstone = r;
        tombstone.isTombstone = true;
        tombstone.time = now;
        step.old = r.replacedBefore.value_or("");
        step.changed = r.text;
        step.after = PreviousDictationMemory{std::move(tombstone), Reversal::reinsert(r.text, r)};
    }
    PreviousDictationOutcome outcome = co_await execute(std::move(step), field, std::move(selectedText));
    co_return outcome;
}

} // namespace quillotte
