#pragma once

#include "DictationData/Sync/SyncEvent.h"

#include "DictationCore/Calendar/Date.h"

#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace quillotte {

// The monitor's bookkeeping of mirror events.
struct SyncActivityState {
    // Kinds started and not yet ended, counted once however many overlap;
    // setup never enters.
    std::set<SyncEvent::Kind> inFlight;
    std::optional<Date> lastSuccess;
    std::optional<std::string> lastFailure;

    // The one sentence ever kept after a failure; the error itself goes to the log.
    static constexpr std::string_view unfinishedSyncSentence =
        "The last sync did not finish. Quillotte keeps trying on its own.";

    // Folds one event in; gives the new success date when the event moved it
    // forward (a successful import or export that ended later than any before).
    std::optional<Date> apply(const SyncEvent& event);

    friend bool operator==(const SyncActivityState&, const SyncActivityState&) = default;
};

} // namespace quillotte
