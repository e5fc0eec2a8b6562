#include "DictationData/Sync/SyncStatusLine.h"

#include "DictationCore/Calendar/RelativeDateFormat.h"

namespace quillotte {

std::string_view phrase(SyncDeviceKind kind) { return kind == SyncDeviceKind::phone ? "this iPhone" : "this Mac"; }

namespace {
SyncStatus notRunning(std::string sentence, std::string symbol) {
    return SyncStatus{std::move(sentence), std::move(symbol), false, std::nullopt};
}
} // namespace

std::string SyncStatusLine::reasonSentence(SyncBlockReason reason, SyncDeviceKind device) {
    const std::string on(phrase(device));
    switch (reason) {
    case SyncBlockReason::switchedOff: return "Off. Your dictations, dictionary, snippets and rules stay on " + on + ".";
    case SyncBlockReason::notLeader:
        return "Only the app syncs. The keyboard reads the same data without touching iCloud.";
    case SyncBlockReason::entitlementMissing:
        return std::string("This build has no iCloud entitlement, so sync stays off. ") +
               (device == SyncDeviceKind::phone ? "A TestFlight build carries it."
                                                : "The disk image build is the one that carries it.");
    case SyncBlockReason::containerNotEntitled:
        return "This build is signed for a different iCloud container, so sync stays off.";
    case SyncBlockReason::schemaMismatch:
        return "This version reads a different data shape. Update Quillotte on both devices before turning sync on.";
    case SyncBlockReason::storeRefusedSync:
        return "iCloud would not open, so Quillotte is working from " + on + " alone. " +
               "Turn the switch off and on again to try once more.";
    }
    return {};
}

SyncStatus SyncStatusLine::activityStatus(const SyncActivitySummary& summary, Date now, std::string_view locale) {
    if (summary.isSyncing)
        return SyncStatus{"Syncing now. Audio never syncs.", "arrow.clockwise.icloud", true, summary.lastSuccess};
    if (summary.lastSuccess)
        return SyncStatus{"Last synced " + RelativeDateFormat::named(*summary.lastSuccess, now, locale) +
                              ". Audio never syncs.",
                          "checkmark.icloud", true, summary.lastSuccess};
    if (summary.lastFailure) return SyncStatus{*summary.lastFailure, "exclamationmark.icloud", true, std::nullopt};
    return SyncStatus{"On. The first sync starts on its own. Audio never syncs.", "checkmark.icloud", true,
                      std::nullopt};
}

SyncStatus SyncStatusLine::status(const SyncDecision& decision, CloudAccountStatus account,
                                  const SyncActivitySummary& summary, SyncDeviceKind device, Date now,
                                  std::string_view locale) {
    if (decision.reason)
        return notRunning(reasonSentence(*decision.reason, device),
                          *decision.reason == SyncBlockReason::switchedOff ? "icloud.slash" : "exclamationmark.icloud");
    switch (account) {
    case CloudAccountStatus::notChecked: return notRunning("Checking iCloud\u2026", "icloud");
    case CloudAccountStatus::available: return activityStatus(summary, now, locale);
    case CloudAccountStatus::noAccount:
        return notRunning("Sign in to iCloud on " + std::string(phrase(device)) + " to sync.", "exclamationmark.icloud");
    case CloudAccountStatus::restricted:
        return notRunning("iCloud is not allowed for this account, so nothing can sync.", "exclamationmark.icloud");
    case CloudAccountStatus::containerRefused:
        return notRunning("iCloud turned this build away. It needs a provisioning profile with the iCloud capability.",
                          "exclamationmark.icloud");
    case CloudAccountStatus::temporarilyUnavailable:
    case CloudAccountStatus::unknown: break;
    }
    return notRunning("iCloud is not answering. Quillotte keeps trying on its own.", "exclamationmark.icloud");
}

std::string SyncStatusLine::statusSentence(const SyncDecision& decision, SyncDeviceKind device, Date now,
                                           std::string_view locale) {
    if (!decision.reason) return activityStatus(SyncActivitySummary::idle(), now, locale).sentence;
    return reasonSentence(*decision.reason, device);
}

} // namespace quillotte
