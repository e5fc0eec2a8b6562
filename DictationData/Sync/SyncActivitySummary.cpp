/*
 * Reduces the monitor's state to what is displayed: the set of running kinds becomes a single
 * flag, and the two optional values are copied unchanged.
 */
#include "DictationData/Sync/SyncActivitySummary.h"

#include "DictationData/Sync/SyncActivityState.h"

namespace quillotte {

const SyncActivitySummary& SyncActivitySummary::idle() {
    static const SyncActivitySummary summary{};
    return summary;
}

SyncActivitySummary SyncActivitySummary::of(const SyncActivityState& state) {
    return SyncActivitySummary{!state.inFlight.empty(), state.lastSuccess, state.lastFailure};
}

} // namespace quillotte
