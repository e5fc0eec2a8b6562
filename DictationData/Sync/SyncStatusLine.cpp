/*
 * Words the sync state as one SyncStatus by narrowing down: status looks at the gate's reason
 * first, then at the account, and hands over to activityStatus only when the account is available.
 * What comes through notRunning has isRunning false and no date, while each result of
 * activityStatus has isRunning true, even after a failure. The time and locale matter only for the
 * relative date of a last success.
 */
#include "DictationData/Sync/SyncStatusLine.h"

#include "DictationCore/Calendar/RelativeDateFormat.h"
#include "DictationData/Sync/SyncTexts.h"

namespace quillotte {

std::string_view phrase(SyncDeviceKind kind) {
    return kind == SyncDeviceKind::phone ? SyncTexts::thisPhone : SyncTexts::thisComputer;
}

namespace {
SyncStatus notRunning(std::string sentence, std::string symbol) {
    return SyncStatus{std::move(sentence), std::move(symbol), false, std::nullopt};
}
} // namespace

std::string SyncStatusLine::reasonSentence(SyncBlockReason reason, SyncDeviceKind device) {
    // Copied out of the view so that + can join it to the strings below.
    const std::string on(phrase(device));
    using T = SyncTexts;
    switch (reason) {
    case SyncBlockReason::switchedOff:
        return std::string(T::switchedOffStart) + on + ".";
    case SyncBlockReason::notLeader:
        return std::string(T::notLeader);
    case SyncBlockReason::entitlementMissing:
        // Two full sentences joined by a space; only the second depends on the device.
        return std::string(T::notOffered) + " " +
               std::string(device == SyncDeviceKind::phone ? T::notOfferedPhone : T::notOfferedComputer);
    case SyncBlockReason::containerNotEntitled:
        return std::string(T::otherStore);
    case SyncBlockReason::schemaMismatch:
        return std::string(T::schemaMismatch);
    case SyncBlockReason::storeRefusedSync:
        return std::string(T::storeRefusedStart) + on + std::string(T::storeRefusedEnd);
    }
    // A reason that matches no case gives an empty sentence.
    return {};
}

SyncStatus SyncStatusLine::activityStatus(const SyncActivitySummary& summary, Date now, std::string_view locale) {
    using T = SyncTexts;
    // Tested first, so a sync in progress hides older results; the date of the last success, if
    // there is one, still goes along.
    if (summary.isSyncing)
        return SyncStatus{std::string(T::syncing), "arrow.clockwise.icloud", true, summary.lastSuccess};
    // The closing text brings its own full stop, so the relative date must come without one: "Last
    // synced " + date + ". Audio never syncs."
    if (summary.lastSuccess)
        return SyncStatus{std::string(T::lastSyncedStart) +
                              RelativeDateFormat::named(*summary.lastSuccess, now, locale) +
                              std::string(T::audioNeverSyncs),
                          "checkmark.icloud", true, summary.lastSuccess};
    // The failure's own text is the whole sentence. No date is given, since a last success would
    // have returned above.
    if (summary.lastFailure) return SyncStatus{*summary.lastFailure, "exclamationmark.icloud", true, std::nullopt};
    return SyncStatus{std::string(T::firstSyncToCome), "checkmark.icloud", true, std::nullopt};
}

SyncStatus SyncStatusLine::status(const SyncDecision& decision, CloudAccountStatus account,
                                  const SyncActivitySummary& summary, SyncDeviceKind device, Date now,
                                  std::string_view locale) {
    using T = SyncTexts;
    // Any reason ends here, so the account and activity are not consulted for a blocked decision.
    // Only switchedOff gets the slashed cloud; other reasons get the exclamation mark.
    if (decision.reason)
        return notRunning(reasonSentence(*decision.reason, device),
                          *decision.reason == SyncBlockReason::switchedOff ? "icloud.slash" : "exclamationmark.icloud");
    switch (account) {
    case CloudAccountStatus::notChecked:
        return notRunning(std::string(T::checking), "icloud");
    case CloudAccountStatus::available:
        return activityStatus(summary, now, locale);
    case CloudAccountStatus::noAccount:
        return notRunning(std::string(T::noAccountStart) + std::string(phrase(device)) + std::string(T::noAccountEnd),
                          "exclamationmark.icloud");
    case CloudAccountStatus::restricted:
        return notRunning(std::string(T::restricted), "exclamationmark.icloud");
    case CloudAccountStatus::containerRefused:
        return notRunning(std::string(T::refused), "exclamationmark.icloud");
    // These leave the switch for the shared "not answering" status after it.
    case CloudAccountStatus::temporarilyUnavailable:
    case CloudAccountStatus::unknown:
        break;
    }
    return notRunning(std::string(T::notAnswering), "exclamationmark.icloud");
}

} // namespace quillotte
