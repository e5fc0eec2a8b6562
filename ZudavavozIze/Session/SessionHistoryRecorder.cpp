/*
 * Builds the history row of a dictation and passes it to the store, first to be held and later to
 * be recorded in the background. draft() decides whether there is a row at all and whether it
 * carries texts. write() also remembers the row whose texts were kept, which lets rowOf() find it
 * again from the record of the last dictation.
 */
#include "ZudavavozIze/Session/SessionHistoryRecorder.h"

#include "DictationCore/Calendar/TimeZone.h"
#include "DictationCore/Concurrency/Spawn.h"
#include "DictationData/Model/StoreFailureText.h"

namespace quillotte {

bool SessionHistoryRecorder::meansPasswordField(const BlockedInsertionReason& reason) {
    return reason.is<BlockedInsertionReason::SecureTextField>() ||
           reason.is<BlockedInsertionReason::SecureInputActive>();
}

std::optional<DictationDraft> SessionHistoryRecorder::draft(const ActiveSession& session, RetentionPreset retention,
                                                            const Moment& moment, bool toPasswordField) const {
    if (!history_ || retention == RetentionPreset::off) return std::nullopt;
    // A text meant for a password field is never written to disk: kept, it would be input handled unsafely.
    const bool keepsTexts = retention != RetentionPreset::statsOnly && !toPasswordField;
    DictationDraft draft;
    // The row held before delivery, so a failed write is saved later rather than the dictation lost.
    draft.identifier = session.historyRow.value_or(Uuid::random());
    draft.createdAt = moment.createdAt;
    draft.timeZone = TimeZone::current();
    // Without texts these three fields keep their defaults, while the durations, engines and
    // counts below are still filled in.
    if (keepsTexts) {
        draft.rawTranscript = session.rawTranscript;
        draft.cleanedText = session.cleanedText;
        draft.insertedText = session.insertedText;
    }
    draft.targetBundleIdentifier = session.bundleIdentifier;
    draft.appCategory = std::string(caseName(session.appCategory));
    draft.holdDuration = moment.held;
    draft.speechDuration = session.speechDuration;
    draft.transcriptionDuration = session.transcriptionDuration;
    draft.cleanupDuration = session.cleanupDuration;
    draft.insertionDuration = session.insertionDuration;
    draft.speechEngineIdentifier = moment.speechEngineIdentifier;
    draft.speechModelBuild = session.speechModelBuild;
    draft.cleanupEngineIdentifier =
        session.cleanupEngineIdentifier.empty() ? moment.cleanupEngineIdentifier : session.cleanupEngineIdentifier;
    draft.cleanupModelBuild = session.cleanupModelBuild;
    draft.insertionStrategy = session.insertionStrategy;
    draft.wasRawFallback = session.wasRawFallback;
    // The mark replaces any rejection reason the session had, so the row itself tells why its
    // texts are missing.
    draft.rejectionReason = toPasswordField ? std::string(passwordFieldMark) : session.rejectionReason;
    draft.wordsCorrectedCount = 0;
    draft.dictionaryFixCount = session.dictionaryFixCount;
    draft.sourceDeviceName = "Mac";
    return draft;
}

void SessionHistoryRecorder::hold(const DictationDraft& draft) {
    if (history_) history_->hold(draft);
}

// `keepsTexts` must agree with the draft: true for a draft without texts would let rowOf() name a
// row that holds none.
void SessionHistoryRecorder::write(DictationDraft draft, bool keepsTexts, std::string insertedText) {
    if (!history_) return;
    // Cleared even when the new row has no texts, so an older row cannot answer for this
    // dictation.
    lastRow_.reset();
    // The identifier is copied out before the draft is moved into the task. rowOf() can name the
    // row from here on, before the write has finished.
    if (keepsTexts) lastRow_.emplace(draft.identifier, std::move(insertedText));
    spawnDetached(background_, writeRow(history_, std::move(draft), log_, signposts_), Priority::utility);
}

// The match is by inserted text, not by identifier: with "send it" remembered, a record reading
// "Send it" gives none, as does a tombstone.
std::optional<Uuid> SessionHistoryRecorder::rowOf(const std::optional<LastDictationRecord>& record) const {
    if (!lastRow_ || !record || record->isTombstone || record->text != lastRow_->second) return std::nullopt;
    return lastRow_->first;
}

// Static, with its arguments held by value, so the running task does not depend on the recorder
// staying alive.
Task<void> SessionHistoryRecorder::writeRow(std::shared_ptr<HistoryWriting> history, DictationDraft draft,
                                            platform::Logger log, platform::Signposter signposts) {
    const platform::SignpostInterval interval = signposts.beginInterval("history");
    tl::expected<Uuid, AnyError> recorded = co_await history->record(std::move(draft));
    if (recorded) {
        // Rebuilt only after the row is recorded, since a failed write adds nothing to count.
        co_await history->rebuildRollups();
    } else {
        log.error("could not write the history row, code %{public}ld", recorded.error().code());
        // The kind alone hides what the engine said (a full disk, a lock).
        log.error("the history row is kept for the next save; %{public}s", storeFailureText(recorded.error()));
    }
    signposts.endInterval(interval);
}

} // namespace quillotte
