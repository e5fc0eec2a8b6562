/*
 * Turns the active session into history rows and remembers which row belongs to the last
 * dictation. A draft is held before delivery and a fuller one is recorded afterwards, both under
 * the identifier kept in the session, so holdHistoryEntry has to run first for the two to match.
 * The retention setting decides whether there is a draft at all and whether it carries any text.
 */
#include "ZudavavozIze/Session/DictationSessionCoordinator.h"

#include "DictationCore/Calendar/TimeZone.h"
#include "DictationCore/Concurrency/Spawn.h"
#include "DictationData/Model/StoreFailureText.h"
#include "ZudavavozIze/Settings/AppSettings.h"

namespace quillotte {

// Gives nothing without a session, without a history store or with retention off. Callers treat
// that as nothing to save.
std::optional<DictationDraft> DictationSessionCoordinator::historyDraft() const {
    const std::optional<ActiveSession>& session = active_.get();
    if (!session || !history_) return std::nullopt;
    const RetentionPreset retention = settings_.retentionPreset.get();
    if (retention == RetentionPreset::off) return std::nullopt;
    const bool keepsTexts = retention != RetentionPreset::statsOnly;
    DictationDraft draft;
    // Uses the identifier set by holdHistoryEntry, or a new one if no entry was held.
    draft.identifier = session->historyRow.value_or(Uuid::random());
    draft.createdAt = dateNow();
    draft.timeZone = TimeZone::current();
    // With statsOnly the three texts stay unset while durations, engines and counts are still
    // filled in.
    if (keepsTexts) {
        draft.rawTranscript = session->rawTranscript;
        draft.cleanedText = session->cleanedText;
        draft.insertedText = session->insertedText;
    }
    draft.targetBundleIdentifier = session->bundleIdentifier;
    draft.appCategory = std::string(caseName(session->appCategory));
    // Measured up to the moment the draft is made: a session started at 10 s and drafted at 14.5 s
    // gives 4.5 s, and a later draft of the same session gives more.
    draft.holdDuration = continuousClock_->now() - session->startedAt;
    draft.speechDuration = session->speechDuration;
    draft.transcriptionDuration = session->transcriptionDuration;
    draft.cleanupDuration = session->cleanupDuration;
    draft.insertionDuration = session->insertionDuration;
    draft.speechEngineIdentifier = speechEngine_->identifier();
    draft.speechModelBuild = session->speechModelBuild;
    draft.cleanupEngineIdentifier =
        session->cleanupEngineIdentifier.empty() ? cleanupEngine_->identifier() : session->cleanupEngineIdentifier;
    draft.cleanupModelBuild = session->cleanupModelBuild;
    draft.insertionStrategy = session->insertionStrategy;
    draft.wasRawFallback = session->wasRawFallback;
    draft.rejectionReason = session->rejectionReason;
    draft.wordsCorrectedCount = 0;
    draft.dictionaryFixCount = session->dictionaryFixCount;
    draft.sourceDeviceName = "Mac";
    return draft;
}

void DictationSessionCoordinator::holdHistoryEntry() {
    if (!active_.get() || !history_) return;
    const Uuid identifier = Uuid::random();
    // Must come before historyDraft, which would otherwise make up an identifier that the session
    // doesn't know.
    updateActive([identifier](ActiveSession& s) { s.historyRow = identifier; });
    // What is known before delivery; the row written after it completes this.
    if (std::optional<DictationDraft> draft = historyDraft()) history_->hold(*draft);
}

void DictationSessionCoordinator::writeHistoryEntry() {
    std::optional<DictationDraft> draft = historyDraft();
    if (!draft) return;
    lastHistoryRow_.reset();
    if (settings_.retentionPreset.get() != RetentionPreset::statsOnly)
        lastHistoryRow_.emplace(draft->identifier, active_.get()->insertedText);
    spawnDetached(background_, writeHistoryRow(history_, std::move(*draft), log_, signposts_), Priority::utility);
}

// The row is returned only while the last record still has the text stored with it. A tombstone, a
// changed text or a missing record gives nothing, so a row is not matched to a different
// dictation.
std::optional<Uuid> DictationSessionCoordinator::historyRowOfLastDictation() const {
    const std::optional<LastDictationRecord>& record = previousDictation_.get().record;
    if (!lastHistoryRow_ || !record || record->isTombstone || record->text != lastHistoryRow_->second)
        return std::nullopt;
    return lastHistoryRow_->first;
}

// Works only on its parameters, so the write can go on after the coordinator is gone.
Task<void> DictationSessionCoordinator::writeHistoryRow(std::shared_ptr<HistoryWriting> history, DictationDraft draft,
                                                        platform::Logger log, platform::Signposter signposts) {
    const platform::SignpostInterval interval = signposts.beginInterval("history");
    tl::expected<Uuid, AnyError> recorded = co_await history->record(std::move(draft));
    if (recorded) {
        // The rollups are rebuilt only after a successful write, as a failed one added no row to
        // count.
        co_await history->rebuildRollups();
    } else {
        log.error("could not write the history row, code %{public}ld", recorded.error().code());
        // The kind alone hides what the engine said (a full disk, a lock).
        log.error("the history row is kept for the next save; %{public}s", storeFailureText(recorded.error()));
    }
    // Reached on success and on failure, so the interval is closed either way.
    signposts.endInterval(interval);
}

} // namespace quillotte
