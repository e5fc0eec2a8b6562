/*
 * Folds mirror events into the running kinds, the last success and the last failure.
 */
#include "DictationData/Sync/SyncActivityState.h"

namespace quillotte {

std::optional<Date> SyncActivityState::apply(const SyncEvent& event) {
    if (!event.endDate) {
        if (event.kind != SyncEvent::Kind::setup) inFlight.insert(event.kind);
        return std::nullopt;
    }
    inFlight.erase(event.kind);
    if (!event.succeeded) {
        lastFailure = std::string(unfinishedSyncSentence);
        return std::nullopt;
    }
    // Any success clears the failure, even a setup or one too old to move the date: with 10:05
    // stored, an export that ended at 10:03 clears it but returns nothing.
    lastFailure.reset();
    if (event.kind == SyncEvent::Kind::setup) return std::nullopt;
    if (lastSuccess && !(*event.endDate > *lastSuccess)) return std::nullopt;
    lastSuccess = event.endDate;
    return event.endDate;
}

} // namespace quillotte
