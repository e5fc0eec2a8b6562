/*
 * Handles what a finished transcript can mean besides plain text: a spoken command on the previous
 * dictation, or words that need cues, replacements and snippet markers before they are inserted.
 * The spoken commands and the undo chord share one path, which reads the frontmost app and the
 * secure field state, checks whether the field is blocked, tells observers, performs the change
 * and stores the new memory. That memory, previousDictation_, links the code here, since it holds
 * both the last dictation and the one reversal that an undo can apply.
 */
#include "ZudavavozIze/Session/DictationSessionCoordinator.h"

#include "DictationCleanup/Previous/PreviousDictationCommands.h"
#include "DictationCore/Concurrency/Cancellation.h"
#include "DictationCore/Concurrency/Spawn.h"
#include "DictationCore/Personalization/ReplacementEngine.h"
#include "DictationCore/Text/CharacterProperties.h"
#include "DictationCore/Text/Cues/DictationCues.h"
#include "DictationCore/Text/Snippets/SnippetMatcher.h"
#include "DictationCore/Text/Utf8.h"

#include <algorithm>

namespace quillotte {

// The last record counts when it belongs to the same app and its age lies between zero and the
// recency window, both ends included. If either bundle identifier is absent, the record doesn't
// count.
bool DictationSessionCoordinator::isStandaloneCommandFresh(StandaloneCommand command,
                                                           const PreviousDictationMemory& memory, Date now,
                                                           const std::optional<std::string>& bundleIdentifier) const {
    bool fresh = false;
    if (memory.record && memory.record->bundleID && bundleIdentifier && *memory.record->bundleID == *bundleIdentifier) {
        const double age = now.secondsSinceReferenceDate - memory.record->time.secondsSinceReferenceDate;
        // A clock that was set back gives a negative age: a record made at 1000 and read at 990
        // has an age of -10 and is not fresh.
        fresh = age >= 0 && age <= LastDictationRecord::recencyWindowSeconds;
    }
    // Undo has a second chance, because the memory can be fresh by its own rule when the record is
    // missing, too old or from another app.
    if (!fresh && command == StandaloneCommand::undo) fresh = memory.isFresh(now, bundleIdentifier);
    return fresh;
}

// Returns false when the text should go on as ordinary dictation: no command matched, there is no
// field to work on, or the outcome was TypeTheWords. It returns true once the command was dealt
// with, and a refusal counts as that too.
Task<bool> DictationSessionCoordinator::handleStandaloneCommand(Weak weak, StageTicket stage, std::string text) {
    auto self = weak.lock();
    if (!self) co_return false;
    const std::optional<StandaloneCommand> command = StandaloneCommands::match(text);
    if (!command || !self->previousDictationField_) co_return false;
    const std::optional<std::string> bundleIdentifier = self->frontmostBundleIdentifier();
    bool insertionBlocked = false;
    // The active session's snapshot already holds the blocking answer from the start of the
    // capture, so no further wait is needed here.
    if (self->active_.get() && self->active_.get()->personalization.blocksInsertion) {
        insertionBlocked = true;
    } else if (bundleIdentifier && self->isCopyOnlyApplication(*bundleIdentifier)) {
        insertionBlocked = true;
    }
    const SecureFieldState secure = self->readSecureFieldState();
    const bool blockedField = PreviousDictationCommands::isBlockedField(secure.secureInputOn, secure.focusedFieldIsSecure,
                                                                        bundleIdentifier, insertionBlocked);
    const Date now = self->dateNow();
    const PreviousDictationMemory memory = self->previousDictation_.get();
    // Observers hear of the command before the field is changed, and only if it is fresh and the
    // field is not blocked.
    if (self->isStandaloneCommandFresh(*command, memory, now, bundleIdentifier) && !blockedField)
        self->notifyObservers([](SessionObserver& o) { o.willRunStandaloneCommand(); });
    std::optional<std::pair<std::string, std::string>> pending;
    // Taken before the command runs, because a Done outcome replaces the memory this pair comes
    // from.
    if (*command == StandaloneCommand::undo) pending = memory.pendingSelectionChange(now, bundleIdentifier);
    PreviousDictationField* field = self->previousDictationField_;
    self.reset();
    PreviousDictationOutcome outcome =
        co_await PreviousDictationCommands::perform(*command, memory, now, bundleIdentifier, blockedField, *field);
    self = weak.lock();
    // The command has already run by now, so true keeps its words from being typed as text as
    // well.
    if (!self) co_return true;
    if (outcome.is<PreviousDictationOutcome::TypeTheWords>()) co_return false;
    const std::string name(caseName(*command));
    std::string message;
    if (const auto* done = outcome.getIf<PreviousDictationOutcome::Done>()) {
        message = done->message;
        // The new memory, the observers and the sound follow the change itself, so they apply even
        // if the stage has moved on. Only the transition and the pill notice below depend on the
        // stage.
        self->previousDictation_.set(done->memory);
        if (pending)
            self->notifyObservers([&](SessionObserver& o) { o.replacementUndone(pending->first, pending->second); });
        self->sounds_->play(SoundCue::done);
        self->log_.info("standalone command %{public}s: done", name);
    } else if (const auto* refused = outcome.getIf<PreviousDictationOutcome::Refused>()) {
        message = refused->message;
        self->log_.info("standalone command %{public}s: refused", name);
    }
    // A cancelled or outdated stage must not move the state machine or show its notice over a
    // newer session.
    if (!isCancelled() && self->isCurrentStage(stage)) {
        self->applyTransition(SessionEvent::finishedWithNothingToInsert());
        PillNotice notice;
        notice.id = Uuid::random();
        notice.text = message;
        notice.symbol = "text.cursor";
        self->pill_->showNotice(std::move(notice));
        self->pill_->announce(message, PillAnnouncementPriority::medium);
    }
    co_return true;
}

// The order matters: cues first, then replacements on the cue result, then snippet triggers on the
// replaced text, so a replacement can produce a trigger. The fix count and the placeholders go
// into the active session for later steps. With no active session the text comes back unchanged.
std::string DictationSessionCoordinator::prepareFinalTranscript(const std::string& text) {
    if (!active_.get()) return text;
    const DictationCueResult cues = DictationCues::apply(text);
    const bool addsWords = std::find(cues.appliedCues.begin(), cues.appliedCues.end(),
                                     DictationCueName::addToDictionary) != cues.appliedCues.end();
    // Words are saved only when the add-to-dictionary cue was applied and actually named some.
    if (addsWords && !cues.dictionaryWords.empty()) spokenWords_->save(cues.dictionaryWords);
    if (cues.unknownEmojiNameCount > 0) noteUnknownEmojiNames(static_cast<std::int64_t>(cues.unknownEmojiNameCount));
    // Works on a copy that replaces the whole active session below, so a change made to active_ in
    // between would be lost.
    ActiveSession session = *active_.get();
    const ReplacementResult replaced =
        ReplacementEngine::applyWithPhrases(cues.text, session.personalization.replacementRules, true,
                                            knownWords_ ? knownWordPredicate(*knownWords_) : KnownWordPredicate{});
    session.dictionaryFixCount = static_cast<std::int64_t>(ReplacementEngine::resultCount(replaced));
    SnippetPlaceholderResult marked = SnippetMatcher::markTriggers(replaced.text, session.personalization.snippets);
    session.placeholders = marked.placeholders;
    active_.set(std::move(session));
    return marked.text;
}

void DictationSessionCoordinator::noteUnknownEmojiNames(std::int64_t count) {
    unknownEmojiNameCount_.set(count);
    log_.info("emoji name not in the table %{public}ld", static_cast<long>(count));
}

// There is room for one reversal, so a newer selection change overwrites the older one.
void DictationSessionCoordinator::rememberSelectionChange(SelectionChange change) {
    PreviousDictationMemory memory = previousDictation_.get();
    memory.reversal = PreviousDictationMemory::Reversal::selectionChange(std::move(change));
    previousDictation_.set(std::move(memory));
}

// Turns a pending selection change into a spent one that keeps its app and the current time. Other
// kinds of reversal, or none, stay as they are.
void DictationSessionCoordinator::notePreviousDictationChange() {
    PreviousDictationMemory memory = previousDictation_.get();
    if (memory.reversal) {
        if (const auto* selection = memory.reversal->getIf<PreviousDictationMemory::Reversal::SelectionChanged>()) {
            memory.reversal = PreviousDictationMemory::Reversal::spent(selection->change.bundleID, dateNow());
        }
    }
    previousDictation_.set(std::move(memory));
}

bool DictationSessionCoordinator::canUndoLastChange() {
    return previousDictation_.get().canUndo(dateNow(), frontmostBundleIdentifier());
}

// Does the same work as the spoken undo but plays no sound and shows no notice; the caller gets
// the outcome instead.
Task<PreviousDictationOutcome> DictationSessionCoordinator::undoLastChange() {
    // The lambda captures nothing and takes the weak reference as a parameter. Parameters are
    // copied into the coroutine frame, while captures would die with the temporary lambda before
    // the task finishes.
    return [](Weak weak) -> Task<PreviousDictationOutcome> {
        auto self = weak.lock();
        if (!self || !self->previousDictationField_) {
            co_return PreviousDictationOutcome::refused(std::string(PreviousDictationCommands::Message::nothingToUndo));
        }
        const Date now = self->dateNow();
        const std::optional<std::string> bundleIdentifier = self->frontmostBundleIdentifier();
        const SecureFieldState secure = self->readSecureFieldState();
        // This call reads the members it needs right away and returns a task that holds its own
        // copies, so self can be dropped before the wait.
        Task<bool> blocking = self->isInsertionBlocked(bundleIdentifier);
        self.reset();
        bool insertionBlocked = co_await std::move(blocking);
        self = weak.lock();
        // The field is checked again because it may have been taken away during the wait.
        if (!self || !self->previousDictationField_) {
            co_return PreviousDictationOutcome::refused(std::string(PreviousDictationCommands::Message::nothingToUndo));
        }
        const bool blockedField = PreviousDictationCommands::isBlockedField(
            secure.secureInputOn, secure.focusedFieldIsSecure, bundleIdentifier, insertionBlocked);
        // Read after the wait so that the undo works on the latest memory, although the time and
        // the app are those from when the undo was asked for.
        const PreviousDictationMemory memory = self->previousDictation_.get();
        const auto pending = memory.pendingSelectionChange(now, bundleIdentifier);
        if (!blockedField && self->isStandaloneCommandFresh(StandaloneCommand::undo, memory, now, bundleIdentifier))
            self->notifyObservers([](SessionObserver& o) { o.willRunStandaloneCommand(); });
        PreviousDictationField* field = self->previousDictationField_;
        self.reset();
        PreviousDictationOutcome outcome =
            co_await PreviousDictationCommands::undo(memory, now, bundleIdentifier, blockedField, *field, std::nullopt);
        self = weak.lock();
        if (!self) co_return outcome;
        if (const auto* done = outcome.getIf<PreviousDictationOutcome::Done>()) {
            self->previousDictation_.set(done->memory);
            if (pending)
                self->notifyObservers(
                    [&](SessionObserver& o) { o.replacementUndone(pending->first, pending->second); });
            self->log_.info("edit chord undo: done");
        } else {
            self->log_.info("edit chord undo: refused");
        }
        co_return outcome;
    }(weak_from_this());
}

// An ordinary function that picks one of several small coroutines. An unknown app is not blocked,
// a copy-only app is blocked without asking the reader, and with no reader nothing else is
// blocked.
Task<bool> DictationSessionCoordinator::isInsertionBlocked(std::optional<std::string> bundleIdentifier) {
    if (!bundleIdentifier) return []() -> Task<bool> { co_return false; }();
    if (isCopyOnlyApplication(*bundleIdentifier)) return []() -> Task<bool> { co_return true; }();
    if (!personalization_) return []() -> Task<bool> { co_return false; }();
    return [](std::shared_ptr<PersonalizationReading> reader, std::string id) -> Task<bool> {
        bool blocks = co_await reader->blocksInsertion(std::move(id));
        co_return blocks;
    }(personalization_, *bundleIdentifier);
}

// Splits the second text of each pair at white space and ignores the first. A pair with "New
// York" as its second text gives "New" and "York"; the double space adds no empty word, and
// repeated words appear once in the set.
std::set<std::string> DictationSessionCoordinator::wordsOfEntries(
    const std::vector<std::pair<std::string, std::string>>& entries) {
    std::set<std::string> words;
    for (const auto& entry : entries) {
        std::vector<UnicodeScalar> current;
        for (UnicodeScalar scalar : decodeScalars(entry.second)) {
            if (isWhiteSpace(scalar)) {
                if (!current.empty()) words.insert(encodeScalars(current));
                current.clear();
            } else {
                current.push_back(scalar);
            }
        }
        // The last word has no white space after it, so it is added here.
        if (!current.empty()) words.insert(encodeScalars(current));
    }
    return words;
}

} // namespace quillotte
