/*
 * Remembers the last delivered dictation and lets a spoken command or the undo chord change it
 * afterwards. A delivery replaces the whole memory, and a selection change adds a reversal to it.
 * A command or undo then works from a copy, has PreviousDictationCommands act on the field, and
 * stores the memory that a finished outcome brings back. Both coroutines start from the weak
 * handle given to attach() and lock it again after each wait; without that handle a command
 * answers false and an undo is refused. The field is a plain pointer and must outlive any command
 * running on it.
 */
#include "ZudavavozIze/Session/PreviousDictationKeeper.h"

#include "DictationCleanup/Continuation/SentenceJoin.h"
#include "DictationCleanup/Previous/PreviousDictationCommands.h"
#include "DictationCore/Concurrency/Cancellation.h"
#include "ZudavavozIze/Session/InsertionStage.h"

namespace quillotte {

PreviousDictationKeeper::PreviousDictationKeeper(Collaborators c, SessionStageHost& host)
    : settings_(c.settings), frontmost_(std::move(c.frontmost)), desktop_(std::move(c.desktop)),
      personalization_(std::move(c.personalization)), pill_(std::move(c.pill)), sounds_(std::move(c.sounds)),
      host_(host) {}

SecureFieldState PreviousDictationKeeper::secureFieldState() const {
    return desktop_ ? desktop_->secureFieldState() : SecureFieldState{};
}

void PreviousDictationKeeper::rememberDelivery(const std::string& text, InsertionStrategy method,
                                               std::optional<std::string> replaced) {
    LastDictationRecord record;
    record.text = text;
    const std::optional<ActiveSession>& session = host_.active();
    // With no known application bundleID stays unset, and isCommandFresh then finds no match
    // through the record.
    if (session && !session->bundleIdentifier.empty()) record.bundleID = session->bundleIdentifier;
    record.time = host_.dateNow();
    record.method = method;
    record.isTombstone = false;
    record.replacedBefore = std::move(replaced);
    const std::string raw = session ? session->rawTranscript : std::string();
    record.endsWithSpokenStop =
        SentenceJoin::spokenStop(raw, SpokenCommandOptions::standard().withStandaloneCommands(true));
    // Starts from a blank memory instead of editing the old one, so a reversal left by an earlier
    // dictation does not survive this delivery.
    PreviousDictationMemory memory;
    memory.record = std::move(record);
    memory_.set(std::move(memory));
}

// The record stays as it was. Only one reversal is held, so a second selection change takes the
// place of the first.
void PreviousDictationKeeper::rememberSelectionChange(SelectionChange change) {
    PreviousDictationMemory memory = memory_.get();
    memory.reversal = PreviousDictationMemory::Reversal::selectionChange(std::move(change));
    memory_.set(std::move(memory));
}

// Turns a remembered selection change into a spent reversal for the same application, stamped with
// the current time. Any other reversal is kept as it is.
void PreviousDictationKeeper::noteChange() {
    PreviousDictationMemory memory = memory_.get();
    if (memory.reversal) {
        if (const auto* selection = memory.reversal->getIf<PreviousDictationMemory::Reversal::SelectionChanged>()) {
            // The new value is built in full before the assignment destroys the one that
            // `selection` points into.
            memory.reversal = PreviousDictationMemory::Reversal::spent(selection->change.bundleID, host_.dateNow());
        }
    }
    memory_.set(std::move(memory));
}

bool PreviousDictationKeeper::canUndo() {
    return memory_.get().canUndo(host_.dateNow(), frontmost_->frontmostBundleIdentifier());
}

// The record counts when it came from the same application and its age lies between zero and
// recencyWindowSeconds, both included. A record stamped 100 read at 95 has age -5 and does not
// count, as after a clock set back. Undo alone gets a second chance through the memory's own test.
// The callers use the answer only to decide whether the host prepares; the command itself is
// performed either way.
bool PreviousDictationKeeper::isCommandFresh(StandaloneCommand command, const PreviousDictationMemory& memory, Date now,
                                             const std::optional<std::string>& bundleIdentifier) const {
    bool fresh = false;
    if (memory.record && memory.record->bundleID && bundleIdentifier && *memory.record->bundleID == *bundleIdentifier) {
        const double age = now.secondsSinceReferenceDate - memory.record->time.secondsSinceReferenceDate;
        fresh = age >= 0 && age <= LastDictationRecord::recencyWindowSeconds;
    }
    if (!fresh && command == StandaloneCommand::undo) fresh = memory.isFresh(now, bundleIdentifier);
    return fresh;
}

// False hands the words back for typing: the keeper is gone, the text matches no command, no field
// is set, or the command itself answers TypeTheWords. True means the words are used up, even when
// the command was refused.
Task<bool> PreviousDictationKeeper::runCommand(Weak weak, StageTicket stage, std::string text) {
    auto self = weak.lock();
    if (!self) co_return false;
    const std::optional<StandaloneCommand> command = StandaloneCommands::match(text);
    if (!command || !self->field_) co_return false;
    SessionStageHost& host = self->host_;
    const std::optional<std::string> bundleIdentifier = self->frontmost_->frontmostBundleIdentifier();
    bool insertionBlocked = false;
    // The running session already carries the store's answer in its snapshot, so no wait is needed
    // here; runUndo has to ask the store. The copy-only setting is consulted only when the
    // snapshot does not bar insertion.
    if (host.active() && host.active()->personalization.blocksInsertion) {
        insertionBlocked = true;
    } else if (bundleIdentifier && InsertionStage::isCopyOnlyApplication(self->settings_, *bundleIdentifier)) {
        insertionBlocked = true;
    }
    const SecureFieldState secure = self->secureFieldState();
    const bool blockedField = PreviousDictationCommands::isBlockedField(
        secure.secureInputOn, secure.focusedFieldIsSecure, bundleIdentifier, insertionBlocked);
    const Date now = host.dateNow();
    const PreviousDictationMemory memory = self->memory_.get();
    if (self->isCommandFresh(*command, memory, now, bundleIdentifier) && !blockedField)
        host.runBeforeStandaloneCommand();
    std::optional<std::pair<std::string, std::string>> pending;
    // Stays empty for the other commands, so only an undo can report a replacement as taken back.
    if (*command == StandaloneCommand::undo) pending = memory.pendingSelectionChange(now, bundleIdentifier);
    PreviousDictationField* field = self->field_;
    // No strong handle is held across the wait, so the keeper may be destroyed meanwhile. The
    // memory is a local copy and the field is reached through the local pointer.
    self.reset();
    PreviousDictationOutcome outcome =
        co_await PreviousDictationCommands::perform(*command, memory, now, bundleIdentifier, blockedField, *field);
    self = weak.lock();
    // The command may already have changed the field, so its words must not be typed as well.
    if (!self) co_return true;
    if (outcome.is<PreviousDictationOutcome::TypeTheWords>()) co_return false;
    const std::string name(caseName(*command));
    std::string message;
    if (const auto* done = outcome.getIf<PreviousDictationOutcome::Done>()) {
        message = done->message;
        self->memory_.set(done->memory);
        // Told only after success; a refusal leaves both the memory and the replacement as they
        // were.
        if (pending) host.tellReplacementUndone(pending->first, pending->second);
        self->sounds_->play(SoundCue::done);
        self->log_.info("standalone command %{public}s: done", name);
    } else if (const auto* refused = outcome.getIf<PreviousDictationOutcome::Refused>()) {
        message = refused->message;
        self->log_.info("standalone command %{public}s: refused", name);
    }
    // Also a stage still current: ended on a later session, it would show this notice over that one.
    if (!isCancelled() && host.isCurrentStage(stage)) {
        // The words served as a command, so the session ends without an insertion. The new memory
        // and the sound above do not depend on the stage; only this event and the notice do.
        host.applyEvent(SessionEvent::finishedWithNothingToInsert());
        PillNotice notice;
        notice.id = Uuid::random();
        notice.text = message;
        notice.symbol = "text.cursor";
        self->pill_->showNotice(std::move(notice));
        self->pill_->announce(message, PillAnnouncementPriority::medium);
    }
    co_return true;
}

Task<PreviousDictationOutcome> PreviousDictationKeeper::undo() { return runUndo(self_); }

// The chord belongs to no session stage: it ends no session, shows no notice and plays no sound,
// and the caller gets the outcome to present.
Task<PreviousDictationOutcome> PreviousDictationKeeper::runUndo(Weak weak) {
    auto self = weak.lock();
    if (!self || !self->field_) {
        co_return PreviousDictationOutcome::refused(std::string(PreviousDictationCommands::Message::nothingToUndo));
    }
    SessionStageHost& host = self->host_;
    // Time, application and secure state are taken before the store is asked, so the undo is
    // judged by the moment it was requested. The memory is read after the wait and can be newer.
    const Date now = host.dateNow();
    const std::optional<std::string> bundleIdentifier = self->frontmost_->frontmostBundleIdentifier();
    const SecureFieldState secure = self->secureFieldState();
    Task<bool> blocking = self->isInsertionBlocked(bundleIdentifier);
    self.reset();
    bool insertionBlocked = co_await std::move(blocking);
    self = weak.lock();
    // The wait gives others a chance to run, so the keeper may be gone or setField() may have
    // cleared the field.
    if (!self || !self->field_) {
        co_return PreviousDictationOutcome::refused(std::string(PreviousDictationCommands::Message::nothingToUndo));
    }
    const bool blockedField = PreviousDictationCommands::isBlockedField(
        secure.secureInputOn, secure.focusedFieldIsSecure, bundleIdentifier, insertionBlocked);
    const PreviousDictationMemory memory = self->memory_.get();
    const auto pending = memory.pendingSelectionChange(now, bundleIdentifier);
    if (!blockedField && self->isCommandFresh(StandaloneCommand::undo, memory, now, bundleIdentifier))
        host.runBeforeStandaloneCommand();
    PreviousDictationField* field = self->field_;
    self.reset();
    PreviousDictationOutcome outcome =
        co_await PreviousDictationCommands::undo(memory, now, bundleIdentifier, blockedField, *field, std::nullopt);
    self = weak.lock();
    // The undo has run by now, so its outcome still goes to the caller although there is no memory
    // left to update.
    if (!self) co_return outcome;
    if (const auto* done = outcome.getIf<PreviousDictationOutcome::Done>()) {
        self->memory_.set(done->memory);
        if (pending) host.tellReplacementUndone(pending->first, pending->second);
        self->log_.info("edit chord undo: done");
    } else {
        self->log_.info("edit chord undo: refused");
    }
    co_return outcome;
}

// Not itself a coroutine: the settings are read during the call, while the caller still holds the
// keeper, and the returned task touches no member. That lets runUndo drop its handle before
// awaiting it.
Task<bool> PreviousDictationKeeper::isInsertionBlocked(std::optional<std::string> bundleIdentifier) {
    if (!bundleIdentifier) return []() -> Task<bool> { co_return false; }();
    if (InsertionStage::isCopyOnlyApplication(settings_, *bundleIdentifier))
        return []() -> Task<bool> { co_return true; }();
    if (!personalization_) return []() -> Task<bool> { co_return false; }();
    // The reader and the identifier are parameters, not captures, because parameters are moved
    // into the coroutine's frame, whereas captures would die with the temporary lambda at the end
    // of this statement. The shared pointer keeps the reader alive until the answer comes.
    return [](std::shared_ptr<PersonalizationReading> reader, std::string id) -> Task<bool> {
        bool blocks = co_await reader->blocksInsertion(std::move(id));
        co_return blocks;
    }(personalization_, *bundleIdentifier);
}

} // namespace quillotte
