/*
 * Builds sync events, either directly from given values or from an event of the cloud mirror, and
 * compares them. The conversion copies the kind, end and outcome, then has the partial failure
 * reader draw the refused records and the note out of the error.
 */
#include "DictationData/Sync/SyncEvent.h"

#include "DictationData/Sync/CloudKitPartialFailure.h"

#include "DictationCore/Text/CanonicalEquality.h"
#include "DictationCore/Text/Normalization.h"
#include "Platform/Cloud/CloudMirroringEvent.h"

namespace quillotte {

// Success is true here only as a filler: the missing end date marks the event as still running,
// and the state looks at that first.
SyncEvent SyncEvent::started(Kind kind) { return SyncEvent{kind, std::nullopt, true, std::nullopt, {}, std::nullopt}; }

SyncEvent SyncEvent::succeededAt(Kind kind, Date endDate) {
    return SyncEvent{kind, endDate, true, std::nullopt, {}, std::nullopt};
}

SyncEvent SyncEvent::failedAt(Kind kind, Date endDate, std::string failure) {
    return SyncEvent{kind, endDate, false, std::move(failure), {}, std::nullopt};
}

SyncEvent SyncEvent::fromCloudKitEvent(const platform::CloudMirroringEvent& event) {
    SyncEvent result;
    result.kind = event.type == 2 ? Kind::exporting : event.type == 1 ? Kind::importing : Kind::setup;
    result.endDate = event.endDate;
    result.succeeded = event.succeeded;
    // Null when the event has no error, which both readers below accept: they then give an empty
    // list and no note. It points into the event and is not kept.
    const platform::CloudError* error = event.error ? &*event.error : nullptr;
    if (error) result.failure = error->localizedDescription();
    result.recordFailures = CloudKitPartialFailure::recordFailures(error);
    result.unexplainedNote = CloudKitPartialFailure::unexplainedNote(error);
    return result;
}

bool operator==(const SyncEvent& a, const SyncEvent& b) {
    return a.kind == b.kind && a.endDate == b.endDate && a.succeeded == b.succeeded &&
           canonicallyEqualOptional(a.failure, b.failure) && a.recordFailures == b.recordFailures &&
           canonicallyEqualOptional(a.unexplainedNote, b.unexplainedNote);
}

} // namespace quillotte
